#pragma once
// Fonts and the Chinese standard dialogs, the same for every program of the project.
class QApplication;

void InstallProgramLook(QApplication &app);
// Twips (1440 to the inch) in pixels at 96 dots per inch.
constexpr int Twips(int twips) { return twips / 15; }
