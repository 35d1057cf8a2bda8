#include "core/keyed_store.h"

#include "core/app_state.h"
#include "core/common.h"

bool KeyedStore::open(const QString &path)
{
    if (m_connection)
        return true;
    try {
        m_connection = db::Connection::open(path, AppState().DatabasePassword);
        m_failureShown = false;
        return true;
    } catch (const std::exception &e) {
        m_connection.reset();
        if (!m_failureShown)
            ShowError(e);
        m_failureShown = true;
        return false;
    }
}
