#pragma once
// Every open connection of the program, closed at once. Each store (the stock database, the texts,
// the settings) registers how its connections close; the error box and the upkeep close them all
// without knowing the stores.
#include <functional>

// Called once per store, when its file is first linked in (a static initialiser of the store).
bool AddConnectionCloser(std::function<void()> close);
// Closes the shared recordset and the stock, text and settings connections; never fails.
void CloseAll();
