/*
 * Collects one closing function per store and runs them in the order they were added.
 */
#include "db/connections.h"

#include <vector>

namespace {
std::vector<std::function<void()>> &Closers()
{
    // Built at first use, so static initialisers may register in any order.
    static std::vector<std::function<void()>> closers;
    return closers;
}
} // namespace

bool AddConnectionCloser(std::function<void()> close)
{
    Closers().push_back(std::move(close));
    return true;
}

void CloseAll()
{
    for (const auto &close : Closers())
        close();
}
