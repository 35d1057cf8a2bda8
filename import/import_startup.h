#pragma once
// The import program's start-up: its three settings and the check of the stock database. It has
// no text store; its texts are its own.
#include <QString>

namespace importer {

// The program's title: the single-instance key and the title of its message boxes.
inline const QString kTitle = QStringLiteral("导入入库");
inline const QString kStartFailure =
    QStringLiteral("找不到可用的数据库！程序将终止运行，请打开Quellaro主程序，以设定数据库所在的目录");
// No one has signed into the main program and closed it yet: the last user is saved at its exit.
inline const QString kNoLastUser = QStringLiteral(
    "还没有用户在Quellaro主程序中登录过！程序将终止运行。\n请先打开Quellaro主程序，登录后关闭一次，再启动本程序。");
// The file is there but another program holds it past the wait: the main program's own words.
inline const QString kDatabaseInUse =
    QStringLiteral("数据库文件正被其他程序使用，暂时无法打开，程序将退出。\n请稍后再启动本程序。");

// LastUser, DBSoure and BarCodeKind into Options, the database path into AppState; false ends the
// program. Without a last user: kNoLastUser, DBSoure left as it is (the main program may simply not
// have been closed yet). Without a data folder: kStartFailure.
bool LoadSettings();
// The stock database must exist under its name (letter case ignored) and open; it is never
// created. A file held by another program past the wait: kDatabaseInUse, DBSoure kept. A missing
// or unreadable file: kStartFailure, DBSoure cleared so the main program asks for the folder.
bool CheckDBFile();
// The window's caption for the laboratory's name.
QString ImportCaption(const QString &companyName);
// Stores the scheme option ("0" store codes, "1" barcodes).
void SaveBarCodeKind(int index);
// Whether a rights string holds the stock-in right: character 4 a digit 1 to 9 (a missing or
// other character counts as none).
bool HasStockInRight(const QString &userRight);
// Whether the scheme setting is the store-code scheme (its numeric value is 0).
bool StoreCodeScheme();

} // namespace importer
