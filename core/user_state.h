#pragma once
// The signed-in user of the main program.
#include <QString>

struct CurrentUserRecord {
    qint32 UserID = 0;
    QString UserName;
    QString PassWord; // digest, 32 upper-case hexadecimal digits
    QString UserRight;
    bool SuperUser = false;
    bool LoggedIn = false;
    bool PasswordVerified = false;
    bool RightApprovePO = false;
    bool RightUnapprovePO = false;
    // Someone signed in during this run (the exit saves LastUser only then).
    bool SignedInThisRun = false;
};

CurrentUserRecord &CurrentUser();
void ResetCurrentUser();
