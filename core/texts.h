#pragma once
// ModRes: every caption and message is looked up by number in Res/Res.dat.
#include <QString>

// S of text ID; "0" for a missing number or a Null text; "" after a failure (shown in the error box).
QString GetText(int id);
bool OpenTextDB();
void CloseTextDB();
QString TextDatabasePath();
