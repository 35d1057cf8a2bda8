/*
 * Loads the program's options from a key-value table and writes single keys back to it. A key
 * table ties each key to its record field and to a rule for writing it back; LoadSettings goes
 * through it at start-up, but settles the data folder by separate steps because it may have to ask
 * the user. Reads and saves open the store on demand and show their database errors. The
 * conversions throw instead, which ends the load.
 */
#include "core/settings.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/connections.h"
#include "db/data_access.h"
#include "db/keyed_store.h"
#include "db/sql_engine.h"
#include "core/texts.h"
#include "platform/dialogs.h"

#include <QDir>
#include <cmath>
#include <memory>
#include <variant>

namespace {

KeyedStore g_config;
OptionsRecord g_options;

// Always saves the value in its normal form even when one was stored, WhenEmpty only fills a
// missing or empty one with the default, and Never leaves the store as it is.
enum class Back { Always, WhenEmpty, Never };

using Field = std::variant<bool OptionsRecord::*, qint16 OptionsRecord::*, qint32 OptionsRecord::*,
                           QString OptionsRecord::*>;

// LoadSettings reads entries 0 and 1 of the table by index and starts its loop at 3, so the first
// three entries must keep their places. The member type held by field selects the conversion in
// loadKey.
struct KeyDef {
    const char *key;
    Field field;
    Back back;
};

// The keys in the order the load reads them. Defaults are the initial values of OptionsRecord.
const KeyDef kKeys[] = {
    {"LastUser", &OptionsRecord::LastUser, Back::Never},
    {"OpenTimes", &OptionsRecord::OpenTimes, Back::Never},
    {"DBSoure", &OptionsRecord::DBSoure, Back::Never}, // settled by its own steps
    {"TipWhenLogin", &OptionsRecord::TipWhenLogin, Back::Always},
    {"AutoBackUp", &OptionsRecord::AutoBackUp, Back::Always},
    {"AutoBacKupDBPath", &OptionsRecord::AutoBacKupDBPath, Back::WhenEmpty},
    {"Days2Exp", &OptionsRecord::Days2Exp, Back::Always},
    {"ExpMinDays", &OptionsRecord::ExpMinDays, Back::Always},
    {"AutoIntoProductOut", &OptionsRecord::AutoIntoProductOut, Back::Always},
    {"AutoGetSupplier", &OptionsRecord::AutoGetSupplier, Back::Always},
    {"ProtectByPSW", &OptionsRecord::ProtectByPSW, Back::Always},
    {"QueryDefaultDate", &OptionsRecord::QueryDefaultDate, Back::Always},
    {"ShowDiscontinued", &OptionsRecord::ShowDiscontinued, Back::Always},
    {"OrderByDate", &OptionsRecord::OrderByDate, Back::Always},
    {"DonotShowOutPrice", &OptionsRecord::DonotShowOutPrice, Back::Always},
    {"FormLeft", &OptionsRecord::FormLeft, Back::Always},
    {"FormTop", &OptionsRecord::FormTop, Back::Always},
    {"FinancialDay", &OptionsRecord::FinancialDay, Back::WhenEmpty},
    {"Query_Reagent_Kind", &OptionsRecord::Query_Reagent_Kind, Back::WhenEmpty},
    {"SeeDemo", &OptionsRecord::SeeDemo, Back::WhenEmpty},
    {"CustomTitleIn", &OptionsRecord::CustomTitleIn, Back::Never},
    {"CustomTitleOut", &OptionsRecord::CustomTitleOut, Back::Never},
    {"CustomTitleInv", &OptionsRecord::CustomTitleInv, Back::Never},
    {"CustomTitleScrap", &OptionsRecord::CustomTitleScrap, Back::Never},
    {"TitleDefaultIn", &OptionsRecord::TitleDefaultIn, Back::Always},
    {"TitleDefaultOut", &OptionsRecord::TitleDefaultOut, Back::Always},
    {"TitleDefaultInv", &OptionsRecord::TitleDefaultInv, Back::Always},
    {"TitleDefaultScrap", &OptionsRecord::TitleDefaultScrap, Back::Always},
    {"PageKind", &OptionsRecord::PageKind, Back::Always},
    {"PrinterRpName", &OptionsRecord::PrinterRpName, Back::Never},
    {"PrinterBarCodeName", &OptionsRecord::PrinterBarCodeName, Back::Never},
    {"BarCodeKind", &OptionsRecord::BarCodeKind, Back::WhenEmpty},
    {"INV_QKind", &OptionsRecord::INV_QKind, Back::WhenEmpty},
    {"ShowInMore", &OptionsRecord::ShowInMore, Back::Always},
    {"Dont_Print_Money", &OptionsRecord::Dont_Print_Money, Back::Always},
    {"PrintRowNumber", &OptionsRecord::PrintRowNumber, Back::Always},
    {"FilterBCDPrint", &OptionsRecord::FilterBCDPrint, Back::Always},
    {"POKind", &OptionsRecord::POKind, Back::WhenEmpty},
    {"ListPODateArea", &OptionsRecord::ListPODateArea, Back::WhenEmpty},
    {"InFromPO", &OptionsRecord::InFromPO, Back::Always},
};

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Reads one key into its field, writing it back as its rule says.
void loadKey(const KeyDef &k, OptionsRecord &o, const OptionsRecord &defaults)
{
    const QString key = QString::fromLatin1(k.key);
    const QString stored = GetSetting(key);
    // A missing key, a Null and a failed read all arrive as "" and give the default.
    const bool empty = stored.isEmpty();
    QString back;
    // The member's type picks the branch at compile time. The last branch takes the value as text,
    // so a new field type needs a branch of its own before it.
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(o.*member)>;
            if constexpr (std::is_same_v<T, bool>) {
                o.*member = empty ? defaults.*member : SettingToBool(stored);
                back = boolText(o.*member);
            } else if constexpr (std::is_same_v<T, qint16>) {
                // The 16-bit bounds are checked before the cast, so a stored 40000 throws instead
                // of wrapping to a negative number.
                o.*member = empty ? defaults.*member : qint16(SettingToWhole(stored, -32768, 32767));
                back = QString::number(o.*member);
            } else if constexpr (std::is_same_v<T, qint32>) {
                o.*member = empty ? defaults.*member : SettingToWhole(stored, -2147483648LL, 2147483647LL);
                back = QString::number(o.*member);
            } else {
                o.*member = empty ? defaults.*member : stored;
                back = o.*member;
            }
        },
        k.field);
    // A text that does not convert has thrown by now and stays in the store as it was. With
    // Always, a stored "1" for a bool is rewritten as "True"; with WhenEmpty, a stored value is
    // not touched.
    if (k.back == Back::Always || (k.back == Back::WhenEmpty && empty))
        SaveSetting(key, back);
}

} // namespace

OptionsRecord &Options() { return g_options; }
void ResetOptions() { g_options = OptionsRecord{}; }

QString ConfigDatabasePath() { return ProgramPath(QStringLiteral("Res/Config.dat")); }

namespace {
// Registered during static initialisation, so that closing the program's connections includes this
// store.
[[maybe_unused]] const bool g_closerAdded = AddConnectionCloser(CloseConfigDB);
void ShowOpenFailure(const std::exception &e) { ShowError(e); }
} // namespace

bool OpenConfigDB() { return g_config.open(ConfigDatabasePath(), ShowOpenFailure); }

void CloseConfigDB()
{
    g_config.close(); // a failure stays reported: every error box closes the stores
}

QString GetSetting(const QString &key)
{
    // Needed before each access, because an error box may have closed the store since the last
    // one.
    OpenConfigDB();
    try {
        if (!g_config)
            return {}; // the failed open was reported
        const db::ResultSet rs = g_config->query(QStringLiteral("Select Value From TB_CONFIG Where Config=?"), {key});
        if (rs.rows.isEmpty() || !rs.rows.first().value(0).isValid())
            return {};
        return rs.rows.first().value(0).toString();
    } catch (const std::exception &e) {
        ShowError(e);
        return {};
    }
}

void SaveSetting(const QString &key, const QString &value)
{
    OpenConfigDB();
    try {
        if (!g_config)
            return; // the failed open was reported
        db::Transaction tx(*g_config);
        // The parameters bind by position, so the two statements take key and value in opposite
        // order. An update that touches no row means the key is new.
        if (g_config->execute(QStringLiteral("Update TB_CONFIG Set [Value]=? Where Config=?"), {value, key}) == 0)
            g_config->execute(QStringLiteral("Insert Into TB_CONFIG (Config, [Value]) Values (?, ?)"), {key, value});
        tx.commit();
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

bool SettingToBool(const QString &stored)
{
    const QString s = stored.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // Numbers count as well: "-1" is true and "0" is false, while "" or a word such as "yes"
    // throws.
    const double d = s.toDouble(&ok);
    if (!ok)
        throw AppError(13, QStringLiteral("Type mismatch"), QStringLiteral("ModConfig"));
    return d != 0;
}

qint32 SettingToWhole(const QString &stored, qint64 minimum, qint64 maximum)
{
    bool ok = false;
    const double d = stored.trimmed().toDouble(&ok);
    // NaN is refused here because it compares false with both bounds below and would reach the
    // cast.
    if (!ok || std::isnan(d))
        throw AppError(13, QStringLiteral("Type mismatch"), QStringLiteral("ModConfig"));
    const double r = std::nearbyint(d); // halves to the even neighbour
    // Checked after rounding: with a maximum of 32767, 32767.4 passes as 32767, but 32767.5 rounds
    // to 32768 and throws. The caller's bounds must lie within qint32 for the cast to hold.
    if (r < double(minimum) || r > double(maximum))
        throw AppError(6, QStringLiteral("Overflow"), QStringLiteral("ModConfig"));
    return qint32(r);
}

QStringList SettingKeys()
{
    QStringList keys;
    for (const KeyDef &k : kKeys)
        keys.append(QString::fromLatin1(k.key));
    return keys;
}

bool LoadSettings()
{
    try {
        const OptionsRecord defaults;
        OptionsRecord &o = g_options;
        o = defaults;
        o.AutoBacKupDBPath = QDir(AppState().ProgramFolder).filePath(QStringLiteral("AutoBackUp"));
        // Copied after the backup path is set, so an empty stored path falls back to the
        // AutoBackUp folder and not to "".
        OptionsRecord withDefaults = o;

        loadKey(kKeys[0], o, withDefaults); // LastUser: empty marks a first run
        loadKey(kKeys[1], o, withDefaults); // OpenTimes, counted by start-up

        if (!o.LastUser.isEmpty()) {
            // With a LastUser the stored folder is taken without looking for the database file in
            // it; only an empty one makes the user choose.
            o.DBSoure = GetSetting(QStringLiteral("DBSoure"));
            if (o.DBSoure.isEmpty()) {
                o.DBSoure = BrowseForFolder(GetText(5001));
                SaveSetting(QStringLiteral("DBSoure"), o.DBSoure);
            }
        } else {
            // Without a LastUser the stored folder is not read: the Data folder is saved over it
            // first, and the user chooses only when no database file is found there.
            o.DBSoure = QDir(AppState().ProgramFolder).filePath(QStringLiteral("Data"));
            SaveSetting(QStringLiteral("DBSoure"), o.DBSoure);
            if (FindDatabaseFile(o.DBSoure).isEmpty()) {
                o.DBSoure = BrowseForFolder(GetText(5001));
                SaveSetting(QStringLiteral("DBSoure"), o.DBSoure);
            }
        }
        // An empty choice leaves the path empty instead of turning it into a bare file name.
        AppState().DatabasePath = o.DBSoure.isEmpty() ? QString() : AddSlash(o.DBSoure) + QLatin1String(DatabaseFileName);

        // Entry 2, DBSoure, is left out because the steps above have settled it.
        for (std::size_t i = 3; i < std::size(kKeys); ++i)
            loadKey(kKeys[i], o, withDefaults);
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
        // The file is there and sound, only in use: the data folder setting stays.
        platform::msgBox(GetText(5006), platform::Icon::Information);
        return false;
    }
    platform::msgBox(GetText(5002), platform::Icon::Information);
    // With the folder cleared, the next load with a LastUser asks for a new one.
    SaveSetting(QStringLiteral("DBSoure"), QString());
    return false;
}
