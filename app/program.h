#pragma once
// The main program's start-up (Main), its sign-in and the event loop, from the single-instance check
// to the end of the exit sequence. main() only makes the application and the real dialogs.
#include <QString>

class QApplication;

// Runs the program from the given program folder; instanceKey names it for the single-instance
// check. Returns the process's exit code.
int RunProgram(QApplication &app, const QString &programFolder, const QString &instanceKey);
