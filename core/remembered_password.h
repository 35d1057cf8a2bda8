#pragma once
// The protected form of TB_USER.RememberPSW, read and written by both programs: AES-256-GCM under a
// key derived from the installation's database password, behind a marker no signing-in password
// can begin with (its first character takes two bytes in code page 936).
#include <QString>

inline constexpr int RememberPSWWidth = 255;

// The protected form of a clear password; "" for "" and for a password whose protected form would
// not fit the column (it is then simply not remembered).
QString ProtectRememberedPassword(const QString &clear, const QString &databasePassword);
// The clear password of a stored value: a value without the marker is an old clear one and comes
// back unchanged; a protected value that does not open (another installation's key, damage) gives "".
QString RevealRememberedPassword(const QString &stored, const QString &databasePassword);
