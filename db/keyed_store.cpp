/*
 * Opens the connection on demand and turns a thrown failure into a false result.
 */
#include "db/keyed_store.h"

#include "db/app_state.h"

bool KeyedStore::open(const QString &path, const Report &report)
{
    if (m_connection)
        return true;
    try {
        m_connection = db::Connection::open(path, AppState().DatabasePassword);
        m_failureReported = false;
        return true;
    } catch (const std::exception &e) {
        m_connection.reset();
        if (!m_failureReported)
            report(e);
        // Set after the report returns, so if report throws, the next failure is reported again.
        m_failureReported = true;
        return false;
    }
}
