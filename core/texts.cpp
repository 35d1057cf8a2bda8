#include "core/texts.h"

#include "core/app_state.h"
#include "core/common.h"
#include "core/sql_engine.h"

#include <memory>

namespace {
std::unique_ptr<db::Connection> g_texts;
}

QString TextDatabasePath() { return ProgramPath(QStringLiteral("Res/Res.dat")); }

bool OpenTextDB()
{
    if (g_texts)
        return true;
    try {
        g_texts = db::Connection::open(TextDatabasePath(), AppState().DatabasePassword);
        return true;
    } catch (const std::exception &e) {
        g_texts.reset();
        ShowError(e);
        return false;
    }
}

void CloseTextDB() { g_texts.reset(); }

QString GetText(int id)
{
    OpenTextDB();
    try {
        if (!g_texts)
            throw AppError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
        const db::ResultSet rs = g_texts->query(QStringLiteral("Select S From TB_RES Where ID=%1").arg(id));
        if (rs.rows.isEmpty() || !rs.rows.first().value(0).isValid())
            return QStringLiteral("0");
        return rs.rows.first().value(0).toString();
    } catch (const std::exception &e) {
        ShowError(e);
        return {};
    }
}
