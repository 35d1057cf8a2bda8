#pragma once
// Mnemonic codes: the upper-case pinyin initials of a name's Hanzi, other characters kept.
#include <QString>

// Builds the reading table of the GB2312 Hanzi from the built-in texts; start-up calls it once.
void LoadPinyinTable();
// The initial of the first character of ch; "" for "".
QString GetPinyinInitial(const QString &ch);
// One initial per character of text.
QString GetPinyinCode(const QString &text);
