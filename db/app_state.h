#pragma once
// Values fixed at start-up and shared by every window.
#include <QDate>
#include <QString>

struct AppStateRecord {
    QDate StartDate;          // the program's today for the whole run
    QString HelpFile;
    QString SystemDir;
    QString IdleStatusText;   // text 5054
    QString BusySuffix;       // text 5055
    QString DatabasePath;     // data folder + "Quellaro.dat", "" when no folder is set
    QString DatabasePassword; // from the installation setting; never shown or logged
    QString CompanyName;
    QString PrintName;
    bool AlertsExist = false;
    QString ProgramFolder;    // folder of the executable (Res/, Data/, Report/ ... lie there)
};

AppStateRecord &AppState();
void ResetAppState();

// Name of the stock database file inside the data folder.
inline constexpr const char *DatabaseFileName = "Quellaro.dat";

// The program folder's files and folders.
QString ProgramPath(const QString &relative);

// Reads the database password from the installation setting beside the program (Res/); "" when the
// setting is missing.
QString ReadInstalledDatabasePassword(const QString &programFolder);
// Where that setting lives.
QString InstalledPasswordFile(const QString &programFolder);
// The first line of an installation setting file; "" when it is missing.
QString ReadInstallSetting(const QString &file);
