#pragma once
// The digest every stored and compared password goes through; shared with the import program.
#include <QString>

// MD5 of the text's code-page-936 bytes as 32 upper-case hex digits. Each character must take one
// byte: one the code page lacks counts as '?', one that takes two bytes (any Chinese character)
// throws AppError 6, as does a text longer than 32,767 characters.
QString GetMD5(const QString &text);
