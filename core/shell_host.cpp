/*
 * Holds the current host without owning it; callers must expect null.
 */
#include "core/shell_host.h"

namespace {
ShellHost *g_host = nullptr;
}

void SetShellHost(ShellHost *host) { g_host = host; }
ShellHost *CurrentShellHost() { return g_host; }
