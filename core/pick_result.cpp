#include "core/pick_result.h"

namespace {
PickResultRecord g_pick;
bool g_pickMode = false;
} // namespace

PickResultRecord &PickResult() { return g_pick; }
bool &PickMode() { return g_pickMode; }

void ResetPickResult()
{
    g_pick = {};
    g_pickMode = false;
}
