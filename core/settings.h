#pragma once
// ModConfig: the settings store Res/Config.dat (table TB_CONFIG) and the Options record.
#include <QString>
#include <QStringList>

struct OptionsRecord {
    QString LastUser;
    qint16 OpenTimes = 1;
    QString DBSoure;
    bool TipWhenLogin = true;
    bool AutoBackUp = true;
    QString AutoBacKupDBPath;
    qint32 Days2Exp = 30;
    qint32 ExpMinDays = 60;
    bool AutoIntoProductOut = false;
    bool AutoGetSupplier = true;
    bool ProtectByPSW = true;
    qint16 QueryDefaultDate = 0;
    qint16 ShowDiscontinued = 0;
    qint16 OrderByDate = 0;
    bool DonotShowOutPrice = true;
    qint32 FormLeft = 1500;
    qint32 FormTop = 1500;
    QString FinancialDay = QStringLiteral("2");
    QString Query_Reagent_Kind = QStringLiteral("0");
    QString SeeDemo = QStringLiteral("1");
    QString CustomTitleIn;
    QString CustomTitleOut;
    QString CustomTitleInv;
    QString CustomTitleScrap;
    bool TitleDefaultIn = true;
    bool TitleDefaultOut = true;
    bool TitleDefaultInv = true;
    bool TitleDefaultScrap = true;
    QString PageKind = QStringLiteral("A4");
    QString PrinterRpName;
    QString PrinterBarCodeName;
    QString BarCodeKind = QStringLiteral("1");
    QString INV_QKind = QStringLiteral("0");
    bool ShowInMore = true;
    bool Dont_Print_Money = false;
    bool PrintRowNumber = true;
    qint16 FilterBCDPrint = 1;
    QString POKind = QStringLiteral("020");
    qint16 ListPODateArea = 0;
    bool InFromPO = false;
};

OptionsRecord &Options();
void ResetOptions();

QString ConfigDatabasePath();
bool OpenConfigDB();
void CloseConfigDB();
// "" for a missing key or a Null value, and after a failure (shown in the error box).
QString GetSetting(const QString &key);
// Updates the key's row, or adds it when there is none.
void SaveSetting(const QString &key, const QString &value);
// Fills Options and AppState.DatabasePath at start-up; false means the program must end.
bool LoadSettings();
// Start-up check of the stock database file; false means the program must end. A missing file
// clears the data folder setting.
bool CheckDBFile();

// Conversions of stored texts, as the load reads them; throw AppError when the text does not convert.
bool SettingToBool(const QString &stored);
qint32 SettingToWhole(const QString &stored, qint64 minimum, qint64 maximum);

// The keys in the order the load reads them.
QStringList SettingKeys();
