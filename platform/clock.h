#pragma once
// The one source of the current date and time, so tests can fix it.
#include <QDate>
#include <QDateTime>

namespace platform {

QDateTime now();
QDate today();
// Tests: freeze the clock at a moment; an invalid value lets it run again.
void setFixedNow(const QDateTime &moment);

} // namespace platform
