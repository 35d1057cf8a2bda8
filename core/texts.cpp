#include "core/texts.h"

#include "db/app_state.h"
#include "db/connections.h"
#include "core/error_box.h"
#include "db/keyed_store.h"
#include "db/schema.h"
#include "db/sql_engine.h"
#include "platform/dialogs.h"

#include <memory>

namespace {
KeyedStore g_texts;
[[maybe_unused]] const bool g_closerAdded = AddConnectionCloser(CloseTextDB);
void ShowOpenFailure(const std::exception &e) { ShowError(e); }
// A failed upgrade: its error box, then text 6068 before the program ends.
[[maybe_unused]] const bool g_upgradeNoticeSet = (SetUpgradeFailureNotice([](const std::exception &e) {
    ShowError(e);
    platform::msgBox(GetText(6068), platform::Icon::Critical);
}), true);
} // namespace

QString TextDatabasePath() { return ProgramPath(QStringLiteral("Res/Res.dat")); }

bool OpenTextDB() { return g_texts.open(TextDatabasePath(), ShowOpenFailure); }

void CloseTextDB()
{
    g_texts.close(); // a failure stays reported: every error box closes the stores
}

QString GetText(int id)
{
    OpenTextDB();
    try {
        if (!g_texts)
            return {}; // the failed open was reported
        const db::ResultSet rs = g_texts->query(QStringLiteral("Select S From TB_RES Where ID=%1").arg(id));
        if (rs.rows.isEmpty() || !rs.rows.first().value(0).isValid())
            return QStringLiteral("0");
        return rs.rows.first().value(0).toString();
    } catch (const std::exception &e) {
        ShowError(e);
        return {};
    }
}
