#include "db/sql_engine.h"

#include "db/db_lock.h"
#include "db/errors.h"
#include "db/jet_dialect.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <utility>
#include <vector>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db {
namespace {

// The cipher settings every file is created with and opened with.
constexpr int PageSize = 4096;
constexpr int KdfIterations = 64000; // SQLCipher 3 default
constexpr int KeyBytes = 32;
constexpr int SaltBytes = 16;
// user_version of a file whose text indexes are ordered by the fold of every letter.
constexpr int FoldedIndexVersion = 1;
// Pause between the end of one writing transaction and the beginning of the next, in microseconds.
constexpr qint64 TurnGapUs = 2000;
constexpr const char *FoldedMarker = "PRAGMA user_version = 1";

[[noreturn]] void fail(sqlite3 *db, int rc)
{
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(rc, msg);
}

// PBKDF2-HMAC-SHA1, as the engine derives a file's key from its passphrase and salt.
QByteArray pbkdf2Sha1(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    QByteArray key(length, 0);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), password.size(),
                               reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(), iterations,
                               length, reinterpret_cast<unsigned char *>(key.data())) != 1)
        throw DbError(SQLITE_ERROR, QStringLiteral("Key derivation failed."));
    return key;
}

// Derived keys per (password, salt), so reopening a file costs no key derivation. Kept in memory only.
QHash<QByteArray, QByteArray> &keyCache()
{
    static QHash<QByteArray, QByteArray> cache;
    return cache;
}

QByteArray rawKeyFor(const QString &password, const QByteArray &salt)
{
    const QByteArray pw = password.toUtf8();
    const QByteArray id = QCryptographicHash::hash(pw + '\0' + salt, QCryptographicHash::Sha256);
    auto it = keyCache().constFind(id);
    if (it != keyCache().constEnd())
        return *it;
    const QByteArray raw = "x'" + pbkdf2Sha1(pw, salt, KdfIterations, KeyBytes).toHex().toUpper() + "'";
    keyCache().insert(id, raw);
    return raw;
}

void simple(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw DbError(rc, msg);
    }
}

// Keys a fresh handle and proves the key by reading the catalogue; the engine's result code.
int keyAndProbe(sqlite3 *db, const QByteArray &key)
{
    if (sqlite3_key(db, key.constData(), key.size()) != SQLITE_OK)
        return SQLITE_ERROR;
    char sql[64];
    std::snprintf(sql, sizeof sql, "PRAGMA cipher_page_size = %d", PageSize);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

// The engine's own descriptor of a handle's main file. The process reads the file only through it:
// closing another descriptor on the file would drop every POSIX lock the process holds on it.
sqlite3_file *mainFile(sqlite3 *db)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return nullptr;
    return file;
}

// The salt the key is derived with: the file's first bytes, read before the handle is keyed.
QByteArray saltOf(sqlite3 *db)
{
    sqlite3_file *file = mainFile(db);
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    if (!file || file->pMethods->xRead(file, salt.data(), SaltBytes, 0) != SQLITE_OK)
        return {};
    return salt;
}

// The file's length in bytes; -1 when it cannot be told.
qint64 fileLength(sqlite3_file *file)
{
    sqlite3_int64 length = 0;
    return file->pMethods->xFileSize(file, &length) == SQLITE_OK ? qint64(length) : -1;
}

bool isBusy(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; }

// When the last writing transaction of this process ended, for giving other writers a turn.
QElapsedTimer &lastTransactionEnd()
{
    static QElapsedTimer t;
    return t;
}

// Waits for another process's lock by polling every half millisecond rather than with the
// engine's growing pauses (up to 100 ms), so a writer waiting on a process that commits one
// transaction after another gets into the gap between them.
int busyWait(void *, int count)
{
    static thread_local QElapsedTimer waited;
    if (count == 0)
        waited.start();
    if (waited.elapsed() >= BusyTimeoutMs)
        return 0;
    ::usleep(500);
    return 1;
}

sqlite3 *openHandle(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    // A connection is used by one thread at a time: no engine lock around every call (a list reads
    // millions of values).
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(rc, QStringLiteral("%1: %2").arg(msg, path));
    }
    sqlite3_busy_handler(db, busyWait, nullptr);
    sqlite3_extended_result_codes(db, 0);
    return db;
}

ColumnKind kindOfDecl(const char *decl)
{
    if (!decl)
        return ColumnKind::Unknown;
    return KindOfDeclaration(QByteArray(decl));
}

} // namespace

ColumnKind KindOfDeclaration(const QByteArray &declaration)
{
    const QByteArray d = declaration.trimmed().toUpper();
    if (d.startsWith("YESNO") || d.startsWith("BOOL"))
        return ColumnKind::YesNo;
    if (d.startsWith("DATETIME"))
        return ColumnKind::DateTime;
    if (d.startsWith("CURRENCY"))
        return ColumnKind::Currency;
    if (d.startsWith("SINGLE"))
        return ColumnKind::Single;
    if (d.startsWith("DOUBLE") || d.startsWith("NUMBER"))
        return ColumnKind::Double;
    if (d.startsWith("LONG") || d.startsWith("INT") || d.startsWith("SHORT") || d.startsWith("COUNTER"))
        return ColumnKind::Long;
    if (d.startsWith("TEXT") || d.startsWith("VARCHAR") || d.startsWith("MEMO") || d.startsWith("CHAR"))
        return ColumnKind::Text;
    return ColumnKind::Unknown;
}

namespace {

[[noreturn]] void mismatch(const QString &what)
{
    throw DbError(SQLITE_MISMATCH, QStringLiteral("Data type mismatch: %1.").arg(what));
}

double numberOfText(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok)
        mismatch(QStringLiteral("'%1' is not a number").arg(text));
    return d;
}

// A date/time from a typed value, a date text in any form the program writes or reads from a
// workbook, or a day number counted from 1899-12-30 as Jet counts.
QDateTime dateTimeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double days = value.toDouble();
        const qint64 ms = qint64(std::llround(days * 86400000.0));
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(ms);
    }
    default: break;
    }
    const QString text = value.toString().trimmed();
    QDateTime d = ParseJetDateLiteral(text);
    if (!d.isValid())
        d = QDateTime::fromString(text, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!d.isValid())
        mismatch(QStringLiteral("'%1' is not a date").arg(value.toString()));
    d.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
    return d;
}

bool yesNoOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return value.toDouble() != 0;
    const QString s = value.toString();
    if (const auto word = YesNoWord(s))
        return *word;
    return numberOfText(s.trimmed()) != 0;
}

} // namespace

std::optional<bool> YesNoWord(const QString &text)
{
    const QString s = text.trimmed();
    for (const char *yes : {"True", "Yes", "On"})
        if (s.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    for (const char *no : {"False", "No", "Off"})
        if (s.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

QVariant StorageValue(const QVariant &value, ColumnKind kind)
{
    if (kind == ColumnKind::Text || kind == ColumnKind::Unknown)
        return value;
    const bool isText = value.typeId() == QMetaType::QString;
    // No value, or a blank text such as an empty grid cell: Null (Yes/No holds no Null: False).
    if (!value.isValid() || value.isNull() || (isText && value.toString().trimmed().isEmpty()))
        return kind == ColumnKind::YesNo ? QVariant(false) : QVariant();
    const auto number = [&] { return isText ? numberOfText(value.toString()) : value.toDouble(); };
    switch (kind) {
    case ColumnKind::Long: {
        if (!isText && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
            return QVariant(value.toLongLong());
        return QVariant(qlonglong(std::nearbyint(number()))); // halves to the even neighbour, as Jet
    }
    case ColumnKind::Single: return QVariant(float(number()));
    case ColumnKind::Double: return QVariant(number());
    case ColumnKind::Currency: return std::round(number() * 10000.0) / 10000.0;
    case ColumnKind::YesNo: return yesNoOf(value);
    case ColumnKind::DateTime: return dateTimeOf(value);
    default: return value;
    }
}

namespace {

void bindValue(sqlite3 *db, sqlite3_stmt *st, int index, const QVariant &v)
{
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(st, index, v.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(st, index, v.toLongLong()); break;
        case QMetaType::Float: rc = sqlite3_bind_double(st, index, double(v.toFloat())); break;
        case QMetaType::Double: rc = sqlite3_bind_double(st, index, v.toDouble()); break;
        case QMetaType::QDate: {
            const QByteArray s = StoredDate(v.toDate()).toUtf8();
            rc = sqlite3_bind_text(st, index, s.constData(), s.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            const QByteArray s = StoredDateTime(v.toDateTime()).toUtf8();
            rc = sqlite3_bind_text(st, index, s.constData(), s.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(st, index, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray s = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, index, s.constData(), s.size(), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(db, rc);
}

// Every parameter of a prepared statement, their number checked.
void bindAll(sqlite3 *db, sqlite3_stmt *st, const QVariantList &params)
{
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected != params.size())
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("Statement takes %1 parameter(s), %2 given.").arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bindValue(db, st, i + 1, params[i]);
}

// One statement of the engine's SQL prepared; a second statement after it is refused.
sqlite3_stmt *prepareOne(sqlite3 *db, const QString &sql);

struct StmtGuard {
    sqlite3_stmt *st = nullptr;
    ~StmtGuard() { sqlite3_finalize(st); }
};

sqlite3_stmt *prepareOne(sqlite3 *db, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    StmtGuard g;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &g.st, &tail);
    if (rc != SQLITE_OK)
        fail(db, rc);
    if (!g.st)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Empty statement."));
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";")
        throw DbError(SQLITE_MISUSE, QStringLiteral("Characters found after end of SQL statement."));
    return std::exchange(g.st, nullptr);
}

} // namespace

namespace {

// Written by hand: a list of 100,000 rows formats its dates and amounts in well under a second,
// where the format parsers took over a microsecond a value.
QString dateTimeText(const QDateTime &d)
{
    const QDate day = d.date();
    const QTime time = d.time();
    if (day.year() < 1 || day.year() > 9999) {
        if (time == QTime(0, 0))
            return day.toString(QStringLiteral("yyyy-MM-dd"));
        return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    char16_t buf[19];
    auto two = [&buf](int at, int v) {
        buf[at] = char16_t(u'0' + v / 10);
        buf[at + 1] = char16_t(u'0' + v % 10);
    };
    two(0, day.year() / 100);
    two(2, day.year() % 100);
    buf[4] = u'-';
    two(5, day.month());
    buf[7] = u'-';
    two(8, day.day());
    if (time == QTime(0, 0))
        return QString(reinterpret_cast<const QChar *>(buf), 10);
    buf[10] = u' ';
    two(11, time.hour());
    buf[13] = u':';
    two(14, time.minute());
    buf[16] = u':';
    two(17, time.second());
    return QString(reinterpret_cast<const QChar *>(buf), 19);
}

// As QString::number(d, 'g', precision).
QString numberText(double d, int precision)
{
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, precision);
    return QString::fromLatin1(buf, r.ptr - buf);
}

} // namespace

QString DisplayText(const QVariant &value, ColumnKind kind)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: return dateTimeText(value.toDateTime());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (kind == ColumnKind::Single)
            return numberText(d, 7);
        if (kind == ColumnKind::Currency)
            return numberText(std::round(d * 10000.0) / 10000.0, 15);
        return numberText(d, 15);
    }
    default: return value.toString();
    }
}

std::unique_ptr<Connection> Connection::open(const QString &path, const QString &password)
{
    return openKeyed(path, password, false);
}

std::unique_ptr<Connection> Connection::openReadOnly(const QString &path, const QString &password)
{
    return openKeyed(path, password, true);
}

std::unique_ptr<Connection> Connection::openKeyed(const QString &path, const QString &password, bool readOnly)
{
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isFile())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Could not find file '%1'.").arg(path));
    sqlite3 *db = openHandle(path, flags);
    const QByteArray salt = saltOf(db);
    if (salt.size() != SaltBytes) {
        sqlite3_close(db);
        throw DbError(SQLITE_NOTADB, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    }
    int rc = keyAndProbe(db, rawKeyFor(password, salt));
    if (rc != SQLITE_OK && !isBusy(rc)) {
        // Not a file keyed the usual way: try the passphrase itself once.
        sqlite3_close(db);
        db = openHandle(path, flags);
        rc = keyAndProbe(db, password.toUtf8());
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        if (isBusy(rc))
            throw DbError(SQLITE_BUSY, QStringLiteral("The database file is in use by another program: '%1'.").arg(path));
        throw DbError(SQLITE_NOTADB, QStringLiteral("Not a valid password or not a database: '%1'.").arg(path));
    }
    RegisterJetFunctions(db, &StorageValue);
    // 64 MB of decrypted pages instead of the engine's 2 MB: lists and ledgers over years of
    // movements read the same table pages more than once, and each miss costs a decryption.
    simple(db, "PRAGMA cache_size = -65536");
    std::unique_ptr<Connection> c(new Connection(db, path));
    if (!readOnly)
        c->rebuildFoldedIndexes();
    return c;
}

std::unique_ptr<Connection> Connection::create(const QString &path, const QString &password)
{
    if (QFileInfo::exists(path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("File already exists: '%1'.").arg(path));
    sqlite3 *db = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::unique_ptr<Connection> c(new Connection(db, path));
    const QByteArray pw = password.toUtf8();
    if (sqlite3_key(db, pw.constData(), pw.size()) != SQLITE_OK)
        fail(db, SQLITE_ERROR);
    char sql[64];
    std::snprintf(sql, sizeof sql, "PRAGMA cipher_page_size = %d", PageSize);
    simple(db, sql);
    // Write the header now, so the file is keyed even before a table exists.
    simple(db, "CREATE TABLE quellaro_init (x); DROP TABLE quellaro_init;");
    RegisterJetFunctions(db, &StorageValue);
    simple(db, FoldedMarker);
    return c;
}

Connection::~Connection()
{
    forgetPrepared();
    sqlite3_close(m_db);
}

void Connection::rebuildFoldedIndexes()
{
    const auto version = [this] {
        return runRows(QStringLiteral("PRAGMA user_version"), {}).rows.value(0).value(0).toInt();
    };
    if (version() >= FoldedIndexVersion)
        return;
    // Indexes on texts were ordered by the engine's A-Z fold; they follow the fold of every letter
    // now. Done once per file, by whichever process gets there first; a busy file is left for the
    // next opening rather than waited for.
    sqlite3_busy_handler(m_db, nullptr, nullptr);
    try {
        Transaction tx(*this);
        if (version() < FoldedIndexVersion) {
            simple(m_db, "REINDEX NOCASE");
            simple(m_db, FoldedMarker);
        }
        tx.commit();
    } catch (const std::exception &) {
    }
    sqlite3_busy_handler(m_db, busyWait, nullptr);
}

namespace {
class CatalogueLookup final : public ColumnLookup {
public:
    explicit CatalogueLookup(Connection &c) : m_c(c) {}
    ColumnKind kindOf(const QString &table, const QString &column) override
    {
        const char *decl = nullptr;
        const QByteArray t = table.toUtf8(), col = column.toUtf8();
        if (sqlite3_table_column_metadata(m_c.handle(), nullptr, t.constData(), col.constData(), &decl, nullptr,
                                          nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return ColumnKind::Unknown;
        return kindOfDecl(decl);
    }
    QStringList columnsOf(const QString &table) override { return m_c.columnNames(table); }

private:
    Connection &m_c;
};
} // namespace

namespace {

// Cells of a Rows: a tag byte, then what the tag says.
enum Tag : char { TagNull, TagFalse, TagTrue, TagInt, TagReal, TagText, TagDateText, TagBlob, TagVariant };

// Unsigned LEB128; whole numbers are zigzagged first so small negatives stay short.
char *putVarint(char *out, quint64 v)
{
    while (v >= 0x80) {
        *out++ = char(v | 0x80);
        v >>= 7;
    }
    *out++ = char(v);
    return out;
}

const char *getVarint(const char *in, quint64 &v)
{
    v = 0;
    for (int shift = 0;; shift += 7) {
        const quint64 b = uchar(*in++);
        v |= (b & 0x7f) << shift;
        if (b < 0x80)
            return in;
    }
}

quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

// The cell after the one at p.
const char *skipCell(const char *p)
{
    quint64 n;
    switch (Tag(*p++)) {
    case TagInt:
    case TagVariant: return getVarint(p, n);
    case TagReal: return p + sizeof(double);
    case TagText:
    case TagDateText:
    case TagBlob: p = getVarint(p, n); return p + n;
    default: return p;
    }
}

double realAt(const char *p)
{
    double d;
    std::memcpy(&d, p, sizeof d);
    return d;
}

// Where a cell's text or blob bytes start, and how many.
const char *bytesAt(const char *p, qsizetype &size)
{
    quint64 n;
    p = getVarint(p + 1, n);
    size = qsizetype(n);
    return p;
}

} // namespace

// Display texts built into one buffer: a whole row in one allocation.
struct DisplayBuffer {
    std::vector<char16_t> units;
    qsizetype used = 0;
    // As QString::fromUtf8: bad bytes replaced.
    QStringDecoder decode{QStringConverter::Utf8, QStringConverter::Flag::Stateless};

    char16_t *room(qsizetype n)
    {
        if (used + n > qsizetype(units.size()))
            units.resize(size_t(std::max<qsizetype>(used + n, 2 * qsizetype(units.size()))));
        return units.data() + used;
    }
    void latin1(const char *s, qsizetype size)
    {
        char16_t *out = room(size);
        for (qsizetype i = 0; i < size; ++i)
            out[i] = char16_t(uchar(s[i]));
        used += size;
    }
    void utf8(const char *s, qsizetype size)
    {
        // Well-formed texts of one- to three-byte characters (codes, numbers, Chinese names) are
        // decoded here; anything else, a byte-order mark among it, goes to Qt's decoder.
        char16_t *out = room(size);
        const auto follow = [](uchar b) { return (b & 0xC0) == 0x80; };
        const bool bom = size >= 3 && uchar(s[0]) == 0xEF && uchar(s[1]) == 0xBB && uchar(s[2]) == 0xBF;
        qsizetype i = 0, o = 0;
        while (i < size && !bom) {
            const uchar c = uchar(s[i]);
            if (c < 0x80) {
                out[o++] = c;
                ++i;
            } else if (c >= 0xC2 && c < 0xE0 && i + 1 < size && follow(uchar(s[i + 1]))) {
                out[o++] = char16_t(((c & 0x1F) << 6) | (uchar(s[i + 1]) & 0x3F));
                i += 2;
            } else if ((c & 0xF0) == 0xE0 && i + 2 < size && follow(uchar(s[i + 1])) && follow(uchar(s[i + 2]))) {
                const char16_t u = char16_t(((c & 0x0F) << 12) | ((uchar(s[i + 1]) & 0x3F) << 6) | (uchar(s[i + 2]) & 0x3F));
                if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))
                    break;
                out[o++] = u;
                i += 3;
            } else {
                break;
            }
        }
        if (i == size && !bom) {
            used += o;
            return;
        }
        QChar *q = reinterpret_cast<QChar *>(room(decode.requiredSpace(size)));
        used += decode.appendToBuffer(q, QByteArrayView(s, size)) - q;
    }
    void string(const QString &s)
    {
        std::copy_n(reinterpret_cast<const char16_t *>(s.utf16()), s.size(), room(s.size()));
        used += s.size();
    }
    void number(double d, int precision)
    {
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, precision);
        latin1(buf, r.ptr - buf);
    }
    void whole(qint64 v)
    {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        latin1(buf, r.ptr - buf);
    }
};

namespace {
DisplayBuffer &displayBuffer()
{
    static thread_local DisplayBuffer b;
    return b;
}
} // namespace

Rows &Rows::operator=(Rows &&other) noexcept
{
    names = std::move(other.names);
    kinds = std::move(other.kinds);
    m_blocks = std::move(other.m_blocks);
    m_blockBytes = std::exchange(other.m_blockBytes, 0);
    m_lastBlock = std::exchange(other.m_lastBlock, 0);
    m_rowBegin = std::exchange(other.m_rowBegin, nullptr);
    m_at = std::exchange(other.m_at, nullptr);
    m_end = std::exchange(other.m_end, nullptr);
    m_rowStart = std::move(other.m_rowStart);
    m_variants = std::move(other.m_variants);
    other.m_blocks.clear();
    other.m_rowStart.clear();
    other.m_variants.clear();
    return *this;
}

// Rows go into blocks that never move once written: a long list grows without copying what it
// holds. The row being written moves along whole when its block is full.
char *Rows::room(qsizetype bytes)
{
    if (m_end - m_at >= bytes)
        return m_at;
    constexpr qsizetype FirstBlock = 1024, LargestBlock = 1 << 20;
    const qsizetype partial = m_at - m_rowBegin;
    const qsizetype size = std::max(partial + bytes, std::min(LargestBlock, m_blocks.empty() ? FirstBlock : 2 * m_lastBlock));
    std::unique_ptr<char[]> block(new char[size_t(size)]);
    if (partial > 0)
        std::memcpy(block.get(), m_rowBegin, size_t(partial));
    m_rowBegin = block.get();
    m_at = m_rowBegin + partial;
    m_end = block.get() + size;
    m_blocks.push_back(std::move(block));
    m_blockBytes += size;
    m_lastBlock = size;
    return m_at;
}

// Each value in the form query() has always given: the column's declared kind decides; an
// expression column takes the kind of its first value and reads the later ones in that kind.
// One value of the current row, in the compact form of its column's kind; a column of no declared
// kind takes the kind of its first value.
void Rows::readCell(sqlite3_stmt *st, int col)
{
    const auto putReal = [this](double d) {
        char *p = room(1 + sizeof d);
        *p = TagReal;
        std::memcpy(p + 1, &d, sizeof d);
        m_at += 1 + qsizetype(sizeof d);
    };
    const auto putInt = [this](qint64 v) {
        char *p = room(11);
        *p = TagInt;
        m_at = putVarint(p + 1, zigzag(v));
    };
    const auto putBytes = [this](Tag tag, const void *bytes, int size) {
        char *p = room(11 + size);
        *p = tag;
        p = putVarint(p + 1, quint64(size));
        if (size > 0)
            std::memcpy(p, bytes, size_t(size));
        m_at = p + size;
    };
    const int type = sqlite3_column_type(st, col);
    if (type == SQLITE_NULL) {
        *room(1) = TagNull;
        ++m_at;
        return;
    }
    ColumnKind &kind = kinds[col];
    switch (kind) {
    case ColumnKind::YesNo:
        *room(1) = sqlite3_column_int64(st, col) != 0 ? TagTrue : TagFalse;
        ++m_at;
        return;
    case ColumnKind::Long:
        if (type == SQLITE_FLOAT)
            putReal(sqlite3_column_double(st, col));
        else
            putInt(sqlite3_column_int64(st, col));
        return;
    case ColumnKind::Single: putReal(double(float(sqlite3_column_double(st, col)))); return;
    case ColumnKind::Double: putReal(sqlite3_column_double(st, col)); return;
    case ColumnKind::Currency: putReal(std::round(sqlite3_column_double(st, col) * 10000.0) / 10000.0); return;
    case ColumnKind::DateTime:
    case ColumnKind::Text: {
        const unsigned char *t = sqlite3_column_text(st, col);
        putBytes(kind == ColumnKind::Text ? TagText : TagDateText, t, sqlite3_column_bytes(st, col));
        return;
    }
    case ColumnKind::Unknown: break;
    }
    switch (type) {
    case SQLITE_INTEGER:
        putInt(sqlite3_column_int64(st, col));
        kind = ColumnKind::Long;
        break;
    case SQLITE_FLOAT:
        putReal(sqlite3_column_double(st, col));
        kind = ColumnKind::Double;
        break;
    case SQLITE_BLOB:
        putBytes(TagBlob, sqlite3_column_blob(st, col), sqlite3_column_bytes(st, col));
        kind = ColumnKind::Text;
        break;
    default: {
        const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
        const int size = sqlite3_column_bytes(st, col);
        int parts[6];
        const bool date = StoredDateTimeParts(t, size, parts);
        putBytes(date ? TagDateText : TagText, t, size);
        kind = date ? ColumnKind::DateTime : ColumnKind::Text;
    }
    }
}

void Rows::read(sqlite3_stmt *st, const std::function<void(const Rows &)> *eachRow)
{
    const int cols = sqlite3_column_count(st);
    for (int i = 0; i < cols; ++i) {
        names.append(QString::fromUtf8(sqlite3_column_name(st, i)));
        kinds.append(kindOfDecl(sqlite3_column_decltype(st, i)));
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        m_rowBegin = m_at;
        for (int i = 0; i < cols; ++i)
            readCell(st, i);
        m_rowStart.push_back(m_rowBegin);
        if (eachRow) {
            (*eachRow)(*this);
            m_rowStart.clear();
            m_at = m_rowBegin;
        }
    }
    if (rc != SQLITE_DONE)
        fail(sqlite3_db_handle(st), rc);
    // A long list is held for as long as its window shows it: no room beyond its values.
    m_rowStart.shrink_to_fit();
}

const char *Rows::cell(int row, int col) const
{
    const char *p = m_rowStart[size_t(row)];
    for (int c = 0; c < col; ++c)
        p = skipCell(p);
    return p;
}

QVariant Rows::value(int row, int col) const
{
    const char *p = cell(row, col);
    quint64 n;
    qsizetype size;
    switch (Tag(*p)) {
    case TagNull: return {};
    case TagFalse: return false;
    case TagTrue: return true;
    case TagInt: getVarint(p + 1, n); return qlonglong(unzigzag(n));
    case TagReal: return realAt(p + 1);
    case TagText: {
        const char *t = bytesAt(p, size);
        return QString::fromUtf8(t, size);
    }
    case TagDateText: {
        const char *t = bytesAt(p, size);
        if (const QDateTime d = ParseStoredDateTime(t, size); d.isValid())
            return d;
        return QString::fromUtf8(t, size);
    }
    case TagBlob: {
        const char *t = bytesAt(p, size);
        return QByteArray(t, size);
    }
    case TagVariant: getVarint(p + 1, n); return m_variants[size_t(n)];
    }
    return {};
}

bool Rows::isNull(int row, int col) const
{
    const char *p = cell(row, col);
    if (*p == TagVariant) {
        quint64 n;
        getVarint(p + 1, n);
        const QVariant &v = m_variants[size_t(n)];
        return !v.isValid();
    }
    return *p == TagNull;
}

// One value as DisplayText(value(...), kind) shows it.
void Rows::appendDisplay(const char *p, ColumnKind kind, DisplayBuffer &out) const
{
    quint64 n;
    qsizetype size;
    switch (Tag(*p)) {
    case TagNull: return;
    case TagFalse: out.latin1("False", 5); return;
    case TagTrue: out.latin1("True", 4); return;
    case TagInt: getVarint(p + 1, n); out.whole(unzigzag(n)); return;
    case TagReal: {
        const double d = realAt(p + 1);
        if (kind == ColumnKind::Single)
            out.number(d, 7);
        else if (kind == ColumnKind::Currency)
            out.number(std::round(d * 10000.0) / 10000.0, 15);
        else
            out.number(d, 15);
        return;
    }
    case TagText:
    case TagBlob: {
        const char *t = bytesAt(p, size);
        out.utf8(t, size);
        return;
    }
    case TagDateText: {
        const char *t = bytesAt(p, size);
        int parts[6];
        if (StoredDateTimeParts(t, size, parts))
            // The stored form is the shown one; midnight shows the day alone.
            out.latin1(t, parts[3] == 0 && parts[4] == 0 && parts[5] == 0 ? 10 : 19);
        else
            out.utf8(t, size);
        return;
    }
    case TagVariant: getVarint(p + 1, n); out.string(DisplayText(m_variants[size_t(n)], kind)); return;
    }
}

QString Rows::text(int row, int col) const
{
    DisplayBuffer &out = displayBuffer();
    out.used = 0;
    appendDisplay(cell(row, col), kinds.value(col), out);
    return QString(reinterpret_cast<const QChar *>(out.units.data()), out.used);
}

void Rows::packedRow(int row, QString &text, std::vector<int> &ends) const
{
    DisplayBuffer &out = displayBuffer();
    out.used = 0;
    const int cols = columnCount();
    ends.resize(size_t(cols));
    const char *p = m_rowStart[size_t(row)];
    for (int c = 0; c < cols; ++c) {
        appendDisplay(p, kinds[c], out);
        ends[size_t(c)] = int(out.used);
        p = skipCell(p);
    }
    text = QString(reinterpret_cast<const QChar *>(out.units.data()), out.used);
}

ResultSet Rows::toResultSet() const
{
    ResultSet rs;
    rs.names = names;
    rs.kinds = kinds;
    rs.rows.reserve(rowCount());
    const int cols = columnCount();
    for (int r = 0; r < rowCount(); ++r) {
        QVariantList row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c)
            row.append(value(r, c));
        rs.rows.append(std::move(row));
    }
    return rs;
}

void Rows::put(const QVariant &v)
{
    char *p = room(11);
    if (!v.isValid()) {
        *p = TagNull;
        ++m_at;
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        *p = v.toBool() ? TagTrue : TagFalse;
        ++m_at;
        return;
    case QMetaType::LongLong:
        *p = TagInt;
        m_at = putVarint(p + 1, zigzag(v.toLongLong()));
        return;
    case QMetaType::Double: {
        const double d = v.toDouble();
        *p = TagReal;
        std::memcpy(p + 1, &d, sizeof d);
        m_at += 1 + qsizetype(sizeof d);
        return;
    }
    default:
        *p = TagVariant;
        m_at = putVarint(p + 1, quint64(m_variants.size()));
        m_variants.push_back(v);
    }
}

void Rows::appendRow(const QVariantList &values)
{
    m_rowBegin = m_at;
    for (int c = 0; c < columnCount(); ++c)
        put(values.value(c));
    m_rowStart.push_back(m_rowBegin);
}

void Rows::removeRow(int row) { m_rowStart.erase(m_rowStart.begin() + row); }

// Rows vary in length: the changed row is written anew at the end (changes are few).
void Rows::set(int row, int col, const QVariant &value)
{
    m_rowBegin = m_at;
    for (int c = 0; c < columnCount(); ++c) {
        if (c == col) {
            put(value);
            continue;
        }
        const char *from = cell(row, c);
        const qsizetype size = skipCell(from) - from;
        std::memcpy(room(size), from, size_t(size));
        m_at += size;
    }
    m_rowStart[size_t(row)] = m_rowBegin;
}

qsizetype Rows::memoryBytes() const
{
    return qsizetype(m_blockBytes + m_rowStart.capacity() * sizeof(const char *) +
                     m_variants.capacity() * sizeof(QVariant));
}

namespace {
// Prepared statements kept per connection; a program that makes statement texts without end
// (values written into the text) would otherwise keep every one of them.
constexpr int MaxPrepared = 200;

// Statements that change the schema: translations of writes depend on the column kinds.
bool changesSchema(const QString &sql)
{
    const QStringView s = QStringView(sql).trimmed();
    for (const char *word : {"CREATE", "ALTER", "DROP"})
        if (s.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// A cached statement made ready for its next use, however this one ends.
struct Reuse {
    sqlite3_stmt *st;
    ~Reuse()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};
} // namespace

void Connection::forgetPrepared()
{
    for (sqlite3_stmt *st : std::as_const(m_prepared))
        sqlite3_finalize(st);
    m_prepared.clear();
}

sqlite3_stmt *Connection::prepared(const QString &sql)
{
    if (sqlite3_stmt *st = m_prepared.value(sql))
        return st;
    sqlite3_stmt *st = prepareOne(m_db, sql);
    if (m_prepared.size() >= MaxPrepared)
        forgetPrepared();
    m_prepared.insert(sql, st);
    return st;
}

QString Connection::translated(const QString &jetSql)
{
    if (const auto it = m_translated.constFind(jetSql); it != m_translated.constEnd())
        return *it;
    CatalogueLookup lookup(*this);
    const QString sql = TranslateJet(jetSql, &lookup);
    if (m_translated.size() >= MaxPrepared)
        m_translated.clear();
    m_translated.insert(jetSql, sql);
    return sql;
}

void Connection::run(const QString &sql, const QVariantList &params, Rows *rows, int *changes,
                     const std::function<void(const Rows &)> *eachRow)
{
    if (changesSchema(sql)) {
        m_translated.clear();
        // The engine would prepare each again at its next use anyway.
        forgetPrepared();
    }
    sqlite3_stmt *st = prepared(sql);
    Reuse reuse{st};
    bindAll(m_db, st, params);
    if (rows) {
        rows->read(st, eachRow);
    } else {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            fail(m_db, rc);
    }
    if (changes)
        *changes = sqlite3_changes(m_db);
}

ResultSet Connection::runRows(const QString &sql, const QVariantList &params)
{
    Rows rows;
    run(sql, params, &rows, nullptr);
    return rows.toResultSet();
}

Statement::Statement(Connection &c, const QString &jetSql)
    : m_db(c.handle()), m_st(prepareOne(m_db, c.translated(jetSql)))
{
}

Statement::~Statement() { sqlite3_finalize(m_st); }

int Statement::execute(const QVariantList &params)
{
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
    bindAll(m_db, m_st, params);
    int rc;
    while ((rc = sqlite3_step(m_st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(m_st);
        fail(m_db, rc);
    }
    return sqlite3_changes(m_db);
}

int Connection::execute(const QString &jetSql, const QVariantList &params)
{
    int changes = 0;
    run(translated(jetSql), params, nullptr, &changes);
    return changes;
}

ResultSet Connection::query(const QString &jetSql, const QVariantList &params) { return runRows(translated(jetSql), params); }

Rows Connection::fetch(const QString &jetSql, const QVariantList &params)
{
    Rows rows;
    run(translated(jetSql), params, &rows, nullptr);
    return rows;
}

Rows Connection::fetchEach(const QString &jetSql, const QVariantList &params,
                           const std::function<void(const Rows &)> &eachRow)
{
    Rows rows;
    run(translated(jetSql), params, &rows, nullptr, &eachRow);
    return rows;
}

qint64 Connection::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

void Connection::executeNative(const QString &sql) { run(sql, {}, nullptr, nullptr); }

ResultSet Connection::queryNative(const QString &sql, const QVariantList &params) { return runRows(sql, params); }

void Connection::begin()
{
    // A loop committing one transaction after another leaves a short gap before the next, so a
    // waiting writer of another process gets its turn and never runs out of time. With no other
    // program on the file there is no one to wait for.
    QElapsedTimer &last = lastTransactionEnd();
    if (last.isValid()) {
        const qint64 gap = TurnGapUs - last.nsecsElapsed() / 1000;
        if (gap > 0 && !AloneOnDatabase(m_path))
            ::usleep(useconds_t(gap));
    }
    simple(m_db, "BEGIN IMMEDIATE");
}
void Connection::commit()
{
    simple(m_db, "COMMIT");
    lastTransactionEnd().start();
}
void Connection::rollback()
{
    if (inTransaction()) {
        simple(m_db, "ROLLBACK");
        lastTransactionEnd().start();
    }
}
bool Connection::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

QList<Connection::ColumnInfo> Connection::columns(const QString &table)
{
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const ResultSet rs = runRows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted), {});
    QList<ColumnInfo> cols;
    for (const QVariantList &row : rs.rows)
        cols.append({row.value(1).toString(), KindOfDeclaration(row.value(2).toString().toUtf8())});
    return cols;
}

QStringList Connection::columnNames(const QString &table)
{
    QStringList names;
    for (const ColumnInfo &c : columns(table))
        names.append(c.name);
    return names;
}

QList<ColumnKind> Connection::columnKinds(const QString &table)
{
    QList<ColumnKind> kinds;
    for (const ColumnInfo &c : columns(table))
        kinds.append(c.kind);
    return kinds;
}

bool Connection::tableExists(const QString &table)
{
    const ResultSet rs = runRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                                 {table});
    return !rs.rows.isEmpty();
}

void Connection::exportTo(const QString &targetPath, const QString &password)
{
    if (QFileInfo::exists(targetPath))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("File already exists: '%1'.").arg(targetPath));
    // This handle may not create files: the copy starts as an empty file that the export fills.
    QFile empty(targetPath);
    if (!empty.open(QIODevice::WriteOnly))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Cannot create '%1'.").arg(targetPath));
    empty.close();
    try {
        run(QStringLiteral("ATTACH DATABASE ? AS quellaro_export KEY ?"), {targetPath, password}, nullptr, nullptr);
    } catch (...) {
        QFile::remove(targetPath);
        throw;
    }
    try {
        char sql[96];
        std::snprintf(sql, sizeof sql, "PRAGMA quellaro_export.cipher_page_size = %d", PageSize);
        simple(m_db, sql);
        simple(m_db, "SELECT sqlcipher_export('quellaro_export')");
        simple(m_db, "PRAGMA quellaro_export.user_version = 1");
    } catch (...) {
        sqlite3_exec(m_db, "DETACH DATABASE quellaro_export", nullptr, nullptr, nullptr);
        QFile::remove(targetPath);
        throw;
    }
    simple(m_db, "DETACH DATABASE quellaro_export");
}

FileCopyResult Connection::copyFile(const std::function<void(qint64, const QByteArray &)> &write,
                                    const FileCopySteps &steps)
{
    if (inTransaction())
        throw DbError(SQLITE_MISUSE, QStringLiteral("A file copy cannot run inside a transaction."));
    sqlite3_file *file = mainFile(m_db);
    if (!file)
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("No file under '%1'.").arg(m_path));
    const qint64 chunk = std::max<qint64>(steps.chunkBytes, PageSize);
    const auto dataVersion = [this] { return runRows(QStringLiteral("PRAGMA data_version"), {}).rows.value(0).value(0).toLongLong(); };
    FileCopyResult result;
    QElapsedTimer steady;
    steady.start();
    const auto clockNs = [&] { return steps.clockNs ? steps.clockNs() : steady.nsecsElapsed(); };
    const qint64 startNs = clockNs();
    qint64 lockedNs = 0, lockedBytes = 0; // read speed under the lock, for judging one long lock
    for (;;) {
        const bool oneLock = result.restarts >= steps.restartsBeforeOneLock
            && (result.restarts == 0 // asked for at once
                || double(lockedNs) / 1e6 * double(std::max<qint64>(fileLength(file), 0)) / double(lockedBytes)
                    <= double(steps.oneLockMs));
        if (!oneLock && result.restarts >= steps.restartsBeforeOneLock
            && clockNs() - startNs > steps.giveUpMs * 1000000)
            throw DbError(SQLITE_BUSY, QStringLiteral("The file kept changing while it was copied: '%1'.").arg(m_path));
        qint64 version = 0, size = 0, offset = 0;
        bool changed = false;
        do {
            // The read lock lasts from the version check to COMMIT: no commit lands inside a chunk.
            QByteArray last;
            qint64 lastAt = 0;
            const qint64 lockedAt = clockNs();
            simple(m_db, "BEGIN");
            try {
                const qint64 now = dataVersion();
                if (offset == 0) {
                    version = now;
                    size = fileLength(file);
                    if (size < 0)
                        throw DbError(SQLITE_IOERR, QStringLiteral("Cannot read '%1'.").arg(m_path));
                } else if (now != version) {
                    changed = true;
                }
                while (!changed && offset < size && (oneLock || last.isEmpty())) {
                    if (!last.isEmpty())
                        write(lastAt, last);
                    last.resize(int(std::min(chunk, size - offset)));
                    if (file->pMethods->xRead(file, last.data(), last.size(), offset) != SQLITE_OK)
                        throw DbError(SQLITE_IOERR, QStringLiteral("Cannot read '%1'.").arg(m_path));
                    lastAt = offset;
                    offset += last.size();
                    lockedBytes += last.size();
                }
                simple(m_db, "COMMIT");
                lockedNs += clockNs() - lockedAt;
            } catch (...) {
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            // Written once the lock is gone: a slow target does not hold up other programs.
            if (!last.isEmpty())
                write(lastAt, last);
            if (!changed && steps.afterChunk)
                steps.afterChunk(offset, size);
        } while (!changed && offset < size);
        if (!changed) {
            result.bytes = size;
            return result;
        }
        ++result.restarts;
    }
}

} // namespace db
