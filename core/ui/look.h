#pragma once
// Fonts and the Chinese standard dialogs, the same for every program of the project.
class QApplication;
class QFont;

// Before the application is made: the system locale's dates, which the file dialog shows, are
// Chinese.
void UseChineseSystemLocale();
void InstallProgramLook(QApplication &app);
// The Song face ("宋体" as this platform substitutes it) at a size in points.
QFont SongFont(double points, bool bold = false);
// Twips (1440 to the inch) in pixels at 96 dots per inch.
constexpr int Twips(int twips) { return twips / 15; }
