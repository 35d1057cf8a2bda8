#pragma once
// Making the shipped text and settings files (build tool, tests).
#include <QList>
#include <QPair>
#include <QString>

using TextEntries = QList<QPair<int, QString>>;

// The text source: "number<TAB>text" lines, "\n", "\t" and "\\" escapes, "#" comment lines.
// Throws AppError naming the line for a malformed or repeated entry.
TextEntries ParseTextSource(const QString &content);

// A new keyed Res.dat holding TB_RES with the entries. The file must not exist yet.
void CreateTextDatabase(const QString &path, const QString &password, const TextEntries &entries);
// A new keyed Config.dat holding an empty TB_CONFIG. The file must not exist yet.
void CreateConfigDatabase(const QString &path, const QString &password);
