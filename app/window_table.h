#pragma once
// Registers every window that commands open by name.
void RegisterWindows();
