#include "core/texts.h"

#include "core/app_state.h"
#include "core/common.h"
#include "core/sql_engine.h"

#include <memory>

namespace {
std::unique_ptr<db::Connection> g_texts;
bool g_textsFailureShown = false;
}

QString TextDatabasePath() { return ProgramPath(QStringLiteral("Res/Res.dat")); }

bool OpenTextDB()
{
    if (g_texts)
        return true;
    try {
        g_texts = db::Connection::open(TextDatabasePath(), AppState().DatabasePassword);
        g_textsFailureShown = false;
        return true;
    } catch (const std::exception &e) {
        g_texts.reset();
        // One report per failure: every later read would otherwise bring the same box again.
        if (!g_textsFailureShown)
            ShowError(e);
        g_textsFailureShown = true;
        return false;
    }
}

void CloseTextDB()
{
    g_texts.reset(); // a failure stays reported: every error box closes the stores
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
