/*
 * Gives a test its own program folder with Res and Data below it, and points the process-wide
 * AppState() at it. The make functions each replace one database file there, all under the same
 * password, and the stock ones also set DatabasePath. As that state is shared by the process, keep
 * one TempProgram alive at a time: a second would redirect the first, and its destructor resets
 * the state for both.
 */
#include "tests/support/fixture.h"

#include "db/app_state.h"
#include "db/data_access.h"
#include "db/schema.h"
#include "core/settings.h"
#include "core/user_state.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

TempProgram::TempProgram()
{
    CloseAll();
    ResetAppState();
    ResetOptions();
    ResetCurrentUser();
    QDir(m_dir.path()).mkpath(QStringLiteral("Res"));
    QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    // Set after ResetAppState(), so that the reset cannot undo it.
    AppState().ProgramFolder = m_dir.path();
    AppState().DatabasePassword = password();
}

TempProgram::~TempProgram()
{
    // The body runs before m_dir is destroyed, so CloseAll() comes before the database files are
    // deleted.
    CloseAll();
    ResetAppState();
}

QString TempProgram::path(const QString &relative) const
{
    // QDir::filePath() returns an absolute argument unchanged, so pass only paths relative to the
    // folder.
    return relative.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(relative);
}

// Quotes and non-ASCII characters, so nothing may paste the password into a statement.
QString TempProgram::password() { return QStringLiteral("测试'密\"码 7#"); }

void TempProgram::makeTexts(const TextEntries &entries)
{
    // A second call starts from a new file instead of adding to the first one's texts.
    QFile::remove(path(QStringLiteral("Res/Res.dat")));
    CreateTextDatabase(path(QStringLiteral("Res/Res.dat")), password(), entries);
}

void TempProgram::makeRealTexts()
{
    QFile f(QStringLiteral(QUELLARO_TEXT_SOURCE));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the text source");
    makeTexts(ParseTextSource(QString::fromUtf8(f.readAll())));
}

void TempProgram::makeConfig()
{
    QFile::remove(path(QStringLiteral("Res/Config.dat")));
    CreateConfigDatabase(path(QStringLiteral("Res/Config.dat")), password());
}

void TempProgram::makeStock(const QStringList &nativeStatements)
{
    const QString file = path(QStringLiteral("Data/Quellaro.dat"));
    QFile::remove(file);
    auto c = db::Connection::create(file, password());
    for (const QString &s : nativeStatements)
        c->executeNative(s);
    // Set last, once the file exists and the statements have run.
    AppState().DatabasePath = file;
}

void TempProgram::makeStockOfVersion(const QString &version, const QStringList &nativeStatements)
{
    const QString file = path(QStringLiteral("Data/Quellaro.dat"));
    QFile::remove(file);
    auto c = db::Connection::create(file, password());
    {
        // The inner block ends the transaction before the native statements run, so they are not
        // part of it.
        db::Transaction tx(*c);
        CreateStockSchema(*c, version);
        tx.commit();
    }
    for (const QString &s : nativeStatements)
        c->executeNative(s);
    AppState().DatabasePath = file;
}

QMap<QString, QString> TempProgram::configRows()
{
    QMap<QString, QString> rows;
    auto c = db::Connection::open(path(QStringLiteral("Res/Config.dat")), password());
    const db::ResultSet rs = c->query(QStringLiteral("Select Config, [Value] From TB_CONFIG"));
    for (const QVariantList &r : rs.rows)
        rows.insert(r.value(0).toString(), r.value(1).toString());
    // Rows come back sorted by key, not in table order; for a repeated key the last row wins, and
    // a null value reads as an empty string.
    return rows;
}

QStringList MessageTexts(const platform::ScriptedDialogs &dialogs)
{
    QStringList out;
    for (const platform::DialogCall &m : dialogs.messages())
        out << m.text;
    return out;
}

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    // An unreadable file and an empty one give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Missing parent folders are not created, and a partial write returns false.
bool WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
