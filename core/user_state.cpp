/*
 * Holds the one signed-in user record, shared by reference; resetting restores its defaults.
 */
#include "core/user_state.h"

namespace {
CurrentUserRecord g_user;
}

CurrentUserRecord &CurrentUser() { return g_user; }
void ResetCurrentUser() { g_user = CurrentUserRecord{}; }
