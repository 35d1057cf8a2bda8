#include "import/import_startup.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/settings.h"
#include "platform/dialogs.h"

namespace importer {

namespace {
bool failStart()
{
    platform::msgBox(kStartFailure, platform::Icon::Information);
    SaveSetting(QStringLiteral("DBSoure"), QString());
    return false;
}
} // namespace

bool LoadSettings()
{
    try {
        OptionsRecord &o = Options();
        o.LastUser = GetSetting(QStringLiteral("LastUser"));
        if (o.LastUser.isEmpty()) {
            // The data folder may well be right: only the main program's first exit is missing.
            platform::msgBox(kNoLastUser, platform::Icon::Information);
            return false;
        }
        o.DBSoure = GetSetting(QStringLiteral("DBSoure"));
        if (o.DBSoure.isEmpty())
            return failStart();
        AppState().DatabasePath = AddSlash(o.DBSoure) + QStringLiteral("Quellaro.dat");
        o.BarCodeKind = GetSetting(QStringLiteral("BarCodeKind"));
        if (o.BarCodeKind.isEmpty()) {
            o.BarCodeKind = QStringLiteral("1");
            SaveSetting(QStringLiteral("BarCodeKind"), o.BarCodeKind);
        }
        return true;
    } catch (const std::exception &e) {
        ShowError(e);
        return false;
    }
}

bool CheckDBFile()
{
    const StockFileOpen opened = OpenStockDatabaseFile();
    if (opened == StockFileOpen::Opened)
        return true;
    if (opened == StockFileOpen::Busy) {
        // Sound but in use (a compaction, another workstation's long write): the setting stays.
        platform::msgBox(kDatabaseInUse, platform::Icon::Information);
        return false;
    }
    // Missing or unreadable: this program cannot choose the data folder, the main program asks.
    return failStart();
}

QString ImportCaption(const QString &companyName)
{
    return QStringLiteral("Quellaro - [Excel文件导入入库] - [") + companyName + QStringLiteral("]");
}

void SaveBarCodeKind(int index)
{
    Options().BarCodeKind = QString::number(index);
    SaveSetting(QStringLiteral("BarCodeKind"), Options().BarCodeKind);
}

bool HasStockInRight(const QString &userRight)
{
    return userRight.size() >= 4 && userRight.at(3) >= QLatin1Char('1') && userRight.at(3) <= QLatin1Char('9');
}

bool StoreCodeScheme()
{
    bool ok = false;
    const double kind = Options().BarCodeKind.trimmed().toDouble(&ok);
    return ok && kind == 0;
}

} // namespace importer
