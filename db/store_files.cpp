/*
 * Turns the text source into numbered entries and creates the keyed database files for texts and
 * settings. The parser returns entries in line order and stops at the first bad line, so a caller
 * gets a complete list or an exception. Each creator makes its table inside a transaction and
 * commits as its last step.
 */
#include "db/store_files.h"

#include "db/errors.h"
#include "db/sql_engine.h"

#include <QSet>
#include <QStringList>

TextEntries ParseTextSource(const QString &content)
{
    TextEntries out;
    QSet<int> seen;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        // Input with CR LF line ends would otherwise leave a carriage return at the end of the
        // text.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        // A missing tab (-1) or one in the first column (0) leaves ok false, so both fail the
        // check below, as do "x" and "0" before the tab.
        const int id = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        if (!ok || id <= 0)
            throw AppError(1, QStringLiteral("Text source line %1: expected number, tab, text.").arg(n + 1));
        if (seen.contains(id))
            throw AppError(1, QStringLiteral("Text source line %1: number %2 given twice.").arg(n + 1).arg(id));
        seen.insert(id);
        const QString raw = line.mid(tab + 1);
        QString text;
        for (int i = 0; i < raw.size(); ++i) {
            // A lone backslash at the end of the line has nothing to escape and is kept as it is.
            if (raw.at(i) == QLatin1Char('\\') && i + 1 < raw.size()) {
                const QChar e = raw.at(++i);
                if (e == QLatin1Char('n'))
                    text += QLatin1Char('\n');
                else if (e == QLatin1Char('t'))
                    text += QLatin1Char('\t');
                else if (e == QLatin1Char('\\'))
                    text += QLatin1Char('\\');
                else
                    throw AppError(1, QStringLiteral("Text source line %1: unknown escape \\%2.").arg(n + 1).arg(e));
            } else {
                text += raw.at(i);
            }
        }
        out.append({id, text});
    }
    return out;
}

void CreateTextDatabase(const QString &path, const QString &password, const TextEntries &entries)
{
    // The password is given at creation, so the file is keyed before the table exists.
    auto c = db::Connection::create(path, password);
    db::Transaction tx(*c);
    c->executeNative(QStringLiteral("CREATE TABLE TB_RES (ID LONG INTEGER PRIMARY KEY, S TEXT(255) COLLATE NOCASE)"));
    for (const auto &e : entries)
        c->execute(QStringLiteral("INSERT INTO TB_RES (ID, S) VALUES (?, ?)"), {e.first, e.second});
    tx.commit();
}

void CreateConfigDatabase(const QString &path, const QString &password)
{
    auto c = db::Connection::create(path, password);
    db::Transaction tx(*c);
    c->executeNative(QStringLiteral("CREATE TABLE TB_CONFIG (Config TEXT(255) COLLATE NOCASE, [Value] TEXT(255))"));
    // One row per key, also when the import program writes at the same time.
    c->executeNative(QStringLiteral("CREATE UNIQUE INDEX Config ON TB_CONFIG (Config)"));
    tx.commit();
}
