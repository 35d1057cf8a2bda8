/*
 * Gives the fixed moment while one is valid, otherwise the system's local time cut to whole
 * seconds.
 */
#include "platform/clock.h"

namespace platform {
namespace {
QDateTime g_fixed;
}

QDateTime now()
{
    // Returned as set, milliseconds included.
    if (g_fixed.isValid())
        return g_fixed;
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second())); // whole seconds, as stored
    return t;
}

QDate today() { return now().date(); }

void setFixedNow(const QDateTime &moment) { g_fixed = moment; }

} // namespace platform
