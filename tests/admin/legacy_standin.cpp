/*
 * Builds small database files for migration tests and reads them back through the LegacySource
 * interface. The tables are described once in tables(), laid out once in a template file, and
 * copied for each LegacyFile, which then fills its copy by column position. Source opens a
 * connection of its own by path, so it reads what insert() has committed. The two row builders
 * return values in the column order that tables() sets, so a change to that order must be made in
 * both places.
 */
#include "tests/admin/legacy_standin.h"

#include "db/sql_engine.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace standin {
namespace {

// A password of the stand-in only; the real files are read without one.
const QString Password = QStringLiteral("legacy");

// SQLite picks a column's affinity from words inside the declared type, so the second word
// matters: DATETIME or YESNO alone would give NUMERIC, while DATETIME TEXT gives text and YESNO
// INTEGER gives integer. The 255 is not enforced as a length.
const QString L = QStringLiteral("LONG INTEGER"), T = QStringLiteral("TEXT(255)"),
              D = QStringLiteral("DATETIME TEXT"), N = QStringLiteral("DOUBLE REAL"),
              B = QStringLiteral("YESNO INTEGER");

struct TableDef {
    // Plain ASCII, because emptyTemplate() reads it as Latin-1 and puts it into CREATE TABLE
    // without quotes.
    const char *name;
    // Pairs of column name and declared type; their order is the position by which rows are
    // filled.
    QList<QPair<QString, QString>> columns;
};

QList<TableDef> tables()
{
    // The short lookup tables share one shape: number, code, name. Only the first and last column
    // names differ.
    auto list = [](const char *id, const char *name) {
        return QList<QPair<QString, QString>>{{QString::fromUtf8(id), L}, {QStringLiteral("代码"), T}, {QString::fromUtf8(name), T}};
    };
    const QList<QPair<QString, QString>> contact{
        {QStringLiteral("编号"), L}, {QStringLiteral("代码"), T}, {QStringLiteral("名称"), T},
        {QStringLiteral("地址"), T}, {QStringLiteral("邮编"), T}, {QStringLiteral("电话"), T},
        {QStringLiteral("传真"), T}, {QStringLiteral("联系人"), T}, {QStringLiteral("电子邮件"), T},
        {QStringLiteral("网址"), T}};
    return {
        {"zubie", list("组别ID", "组别")},
        {"danweixinxi",
         {{QStringLiteral("单位名称"), T}, {QStringLiteral("地址"), T}, {QStringLiteral("电话"), T},
          {QStringLiteral("联系人"), T}, {QStringLiteral("邮编"), T}, {QStringLiteral("电子邮件"), T}}},
        {"renlingbumen", list("部门ID", "部门")},
        {"renlingren", list("领用人ID", "领用人")},
        {"cunfangdidian", list("地点ID", "地点")},
        {"changshang", contact},
        {"gongyingshang", contact},
        {"danwei", list("单位ID", "单位")},
        {"yonghu",
         {{QStringLiteral("用户ID"), L}, {QStringLiteral("登录名"), T}, {QStringLiteral("用户名"), T},
          {QStringLiteral("密码"), T}, {QStringLiteral("管理员"), B}, {QStringLiteral("权限"), T},
          {QStringLiteral("在用"), B}}},
        {"shijijibenxinxi",
         {{QStringLiteral("试剂ID"), L}, {QStringLiteral("代码"), T}, {QStringLiteral("名称"), T},
          {QStringLiteral("规格"), T}, {QStringLiteral("单位"), T}, {QStringLiteral("组别"), T},
          {QStringLiteral("厂商ID"), L}, {QStringLiteral("批准文号"), T}, {QStringLiteral("停用"), B},
          {QStringLiteral("条码"), T}, {QStringLiteral("下限"), N}, {QStringLiteral("上限"), N},
          {QStringLiteral("储存条件"), T}, {QStringLiteral("开瓶天数"), N}}},
        {"dingdanjiben",
         {{QStringLiteral("订单ID"), L}, {QStringLiteral("订单号"), T}, {QStringLiteral("日期"), D},
          {QStringLiteral("状态"), T}, {QStringLiteral("用户ID"), L}}},
        {"dingdanmingxi",
         {{QStringLiteral("明细ID"), L}, {QStringLiteral("订单ID"), L}, {QStringLiteral("试剂ID"), L},
          {QStringLiteral("供应商"), T}, {QStringLiteral("数量"), N}, {QStringLiteral("单价"), N},
          {QStringLiteral("金额"), N}, {QStringLiteral("出库天数"), T}, {QStringLiteral("库存"), N},
          {QStringLiteral("已到"), N}, {QStringLiteral("最后入库"), D}, {QStringLiteral("入库数量"), T}}},
        {"shijibiandongdengji",
         {{QStringLiteral("登记ID"), L}, {QStringLiteral("变动标志"), L}, {QStringLiteral("单号"), T},
          {QStringLiteral("发票号"), T}, {QStringLiteral("日期"), D}, {QStringLiteral("试剂ID"), L},
          {QStringLiteral("批号"), T}, {QStringLiteral("有效期"), D}, {QStringLiteral("数量"), N},
          {QStringLiteral("单价"), N}, {QStringLiteral("领用部门"), T}, {QStringLiteral("领用人"), T},
          {QStringLiteral("供应商ID"), L}, {QStringLiteral("操作员ID"), L}, {QStringLiteral("存放地点"), T},
          {QStringLiteral("报废原因"), T}, {QStringLiteral("入库ID"), T}}},
        {"shijikucun",
         {{QStringLiteral("库存ID"), L}, {QStringLiteral("试剂ID"), L}, {QStringLiteral("批号"), T},
          {QStringLiteral("有效期"), D}, {QStringLiteral("库存数量"), N}, {QStringLiteral("单价"), N},
          {QStringLiteral("存放地点"), T}, {QStringLiteral("供应商ID"), L}, {QStringLiteral("入库ID"), T}}},
    };
}

class Source final : public migration::LegacySource {
public:
    explicit Source(const QString &path) : m_c(db::Connection::open(path, Password)) {}
    migration::LegacyTable readTable(const QString &name) override
    {
        // A table name cannot be a bound parameter, so it goes into the SQL as a quoted identifier
        // with inner quotes doubled: a"b becomes "a""b".
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        // No column is declared a primary key, so rowid is SQLite's own counter and the rows come
        // back in the order they were inserted.
        const db::ResultSet rs = m_c->queryNative(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(quoted));
        return {name, rs.names, rs.rows};
    }

private:
    std::unique_ptr<db::Connection> m_c;
};


// The empty tables, made once per test program: copies of one file share its key, so opening
// them costs no key derivation.
QString emptyTemplate()
{
    // Declared before path, whose initializer uses it. Being static, the folder lasts until the
    // program ends and is then removed with the template in it.
    static QTemporaryDir dir;
    // The lambda runs on the first call alone; later calls return the stored path.
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("legacy.mdb"));
        // The connection is local to the lambda, so it is gone before the path is returned and the
        // file gets copied. The transaction, declared after it, is destroyed first.
        auto c = db::Connection::create(p, Password);
        db::Transaction tx(*c);
        for (const TableDef &t : tables()) {
            QStringList cols;
            for (const auto &col : t.columns)
                cols.append(QStringLiteral("\"%1\" %2").arg(col.first, col.second));
            c->executeNative(
                QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(t.name), cols.join(QStringLiteral(", "))));
        }
        tx.commit();
        return p;
    }();
    return path;
}

} // namespace

LegacyFile::LegacyFile(const QString &path) : m_path(path)
{
    // QFile::copy does not overwrite, so the path must not exist yet; a failure here ends the test
    // program through qFatal.
    if (!QFile::copy(emptyTemplate(), path))
        qFatal("cannot lay out the legacy stand-in");
    m_c = db::Connection::open(path, Password);
    // Test data only: no waiting for the disk.
    m_c->executeNative(QStringLiteral("PRAGMA synchronous = OFF"));
}

LegacyFile::~LegacyFile() = default;

void LegacyFile::insert(const QString &table, const QList<QVariantList> &rows)
{
    db::Connection *c = m_c.get();
    // Values are matched to columns by position, so a row needs at least one value and no more
    // than the table has columns.
    const QStringList names = c->columnNames(table);
    // One transaction spans all the rows, which saves a commit for each.
    db::Transaction tx(*c);
    for (const QVariantList &row : rows) {
        QStringList cols, marks;
        for (int i = 0; i < row.size(); ++i) {
            cols.append(QStringLiteral("\"%1\"").arg(names[i]));
            marks.append(QStringLiteral("?"));
        }
        // Only the columns that have a value are named, so the rest of a short row stays null. Two
        // values for renlingren give INSERT INTO renlingren ("领用人ID","代码") VALUES (?,?), with the
        // values themselves bound.
        c->queryNative(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                       row);
    }
    tx.commit();
}

void LegacyFile::execute(const QString &nativeSql) { m_c->executeNative(nativeSql); }

std::unique_ptr<migration::LegacySource> LegacyFile::open(const QString &path) { return std::make_unique<Source>(path); }

QVariantList registerRow(qlonglong id, int kind, const QVariant &product, const QVariant &lot, const QVariant &expiry,
                         const QVariant &supplier, const QVariant &link)
{
    // Seventeen values in the column order of shijibiandongdengji. The kind decides which are
    // null: id 5 with kind 1 gives N5, FP5 and a location but no department or claimant; with kind
    // 3 it gives N5, a department, a claimant and a scrap reason but no invoice number or
    // location.
    return {id,
            kind,
            QStringLiteral("N%1").arg(id),
            kind == 1 ? QVariant(QStringLiteral("FP%1").arg(id)) : QVariant(),
            QDateTime(QDate(2015, 3, 1), QTime(9, 30)),
            product,
            lot,
            expiry,
            10.5,
            2.25,
            kind == 1 ? QVariant() : QVariant(QStringLiteral("检验科")),
            kind == 1 ? QVariant() : QVariant(QStringLiteral("张三")),
            supplier,
            7,
            kind == 1 ? QVariant(QStringLiteral("冰箱1")) : QVariant(),
            kind == 3 ? QVariant(QStringLiteral("过期")) : QVariant(),
            link};
}

QVariantList stockRow(qlonglong id, const QVariant &product, const QVariant &lot, const QVariant &expiry, double amount,
                      const QVariant &supplier, const QVariant &link)
{
    // Nine values in the column order of shijikucun. Price and location equal those registerRow()
    // writes for kind 1, so a stock row agrees with its stock-in row on both.
    return {id, product, lot, expiry, amount, 2.25, QStringLiteral("冰箱1"), supplier, link};
}

} // namespace standin
