#pragma once
// One of the program's own keyed files (settings, texts), opened on first use. The store shows
// nothing: a failure to open goes to the caller's report, once, not again until an open succeeds
// (every later read would bring the same box).
#include "db/sql_engine.h"

#include <functional>
#include <memory>

class KeyedStore {
public:
    using Report = std::function<void(const std::exception &)>;
    // Opens the file with the program's key unless it is open; false when it cannot be opened.
    bool open(const QString &path, const Report &report);
    void close() { m_connection.reset(); }

    explicit operator bool() const { return bool(m_connection); }
    db::Connection *operator->() const { return m_connection.get(); }
    db::Connection &operator*() const { return *m_connection; }

private:
    std::unique_ptr<db::Connection> m_connection;
    bool m_failureReported = false;
};
