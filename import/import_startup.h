#pragma once
// The import program's start-up: its three settings and the check of the stock database. It has
// no text store; its texts are its own.
#include <QString>

namespace importer {

// The program's title: the single-instance key and the title of its message boxes.
inline const QString kTitle = QStringLiteral("导入入库");
inline const QString kStartFailure =
    QStringLiteral("找不到可用的数据库！程序将终止运行，请打开Quellaro主程序，以设定数据库所在的目录");

// LastUser, DBSoure and BarCodeKind into Options, the database path into AppState. Without a
// user or a data folder: the message, DBSoure cleared, false (the program ends).
bool LoadSettings();
// The stock database must exist under its name (letter case ignored) and open; it is never
// created. Otherwise the message, DBSoure cleared, false.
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
