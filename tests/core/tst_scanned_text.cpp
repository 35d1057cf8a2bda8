// Which text values hold a scan that a scanner put into their own field, and the words that say
// so. A scan is what the key watcher remembered as scanned into a field; the same digits typed by a
// person, or scanned into another field, are no scan here.
#include "core/scanned_text.h"
#include "platform/scan_pace.h"
#include "tests/support/fixture.h"

#include <QAbstractTableModel>
#include <QTest>

class TestScannedText : public QObject {
    Q_OBJECT
private slots:
    void init() { platform::ForgetScans(); }
    void rule_data();
    void rule();
    void aScanBelongsToItsField();
    void aCellsScanBelongsToItsCell();
    void editedAwayFromItsFieldIsForgotten();
    void words_data();
    void words();
};

namespace {
// The cells of a grid, as a model of texts.
class Cells : public QAbstractTableModel {
public:
    Cells(int rows, int cols) : m_cols(cols), m_texts(rows, QStringList(cols, QString())) {}
    int rowCount(const QModelIndex & = {}) const override { return int(m_texts.size()); }
    int columnCount(const QModelIndex & = {}) const override { return m_cols; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_texts[i.row()][i.column()]) : QVariant();
    }
    void setText(int row, int col, const QString &text) { m_texts[row][col] = text; }
    void insertRowAt(int row)
    {
        beginInsertRows({}, row, row);
        m_texts.insert(row, QStringList(m_cols, QString()));
        endInsertRows();
    }

private:
    int m_cols;
    QList<QStringList> m_texts;
};
} // namespace

void TestScannedText::rule_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("scanned"); // what a scanner put into the field; "" nothing
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refused");
    const QString scan = QStringLiteral("6942447769772");
    QTest::newRow("plain name, scan elsewhere in the field's past") << "常温货架A2" << scan << "" << false;
    QTest::newRow("scan after words") << "常温货架A26942447769772" << scan << "" << true;
    QTest::newRow("scan before words") << "6942447769772冷库" << scan << "" << true;
    QTest::newRow("scan alone") << "6942447769772" << scan << "" << true;
    QTest::newRow("scan in blanks") << "  6942447769772  " << scan << "" << true;
    QTest::newRow("scan after a cause") << "破损6942447769772" << scan << "" << true;
    QTest::newRow("eight of the scan's digits left") << "常温69424477" << scan << "" << true;
    QTest::newRow("seven of the scan's digits left") << "常温6942447" << scan << "" << false;
    QTest::newRow("reading and scan") << "5.16942447769772" << scan << "" << true;
    QTest::newRow("time and scan") << "15:30|6942447769772" << scan << "" << true;
    QTest::newRow("other digits than the scan's") << "13812345678" << scan << "" << false;
    QTest::newRow("digits with nothing scanned") << "6942447769772" << "" << "" << false;
    QTest::newRow("unchanged stored scan") << "6942447769772" << scan << "6942447769772" << false;
    QTest::newRow("unchanged but for blanks") << " 6942447769772" << scan << "6942447769772 " << false;
    QTest::newRow("scan after a stored name") << "常温货架A26942447769772" << scan << "常温货架A2" << true;
    QTest::newRow("empty") << "" << scan << "" << false;
}

// The value is what the field shows; the scan went into that field.
void TestScannedText::rule()
{
    QFETCH(QString, value);
    QFETCH(QString, scanned);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    QObject field;
    field.setProperty("text", value);
    platform::RememberScan(&field, scanned);
    QCOMPARE(ReadsAsScan(&field, value, stored), refused);
}

// The lot scanned into one field; the same digits after words in another field, or in a field of
// another window, are the person's.
void TestScannedText::aScanBelongsToItsField()
{
    QObject lot, packing, otherWindowsCode;
    lot.setProperty("text", QStringLiteral("2026121801"));
    packing.setProperty("text", QStringLiteral("批号2026121801外箱破损"));
    otherWindowsCode.setProperty("text", QStringLiteral("2026121801"));
    platform::RememberScan(&lot, QStringLiteral("2026121801"));
    QVERIFY(ReadsAsScan(&lot, QStringLiteral("2026121801")));
    QVERIFY(!ReadsAsScan(&packing, QStringLiteral("批号2026121801外箱破损")));
    QVERIFY(!ReadsAsScan(&otherWindowsCode, QStringLiteral("2026121801")));
    QVERIFY(!ReadsAsScan({}, QStringLiteral("2026121801")));
}

// A scan into a cell of a grid refuses that cell's value only, wherever its row moves.
void TestScannedText::aCellsScanBelongsToItsCell()
{
    QObject grid;
    Cells model(3, 2);
    model.setText(1, 1, QStringLiteral("华东6942447769772"));
    platform::RememberCellScan(&grid, QPersistentModelIndex(model.index(1, 1)), nullptr, QStringLiteral("6942447769772"));
    QVERIFY(ReadsAsScan({&grid, 1, 1}, QStringLiteral("华东6942447769772")));
    QVERIFY(!ReadsAsScan({&grid, 2, 1}, QStringLiteral("华东6942447769772")));
    QVERIFY(!ReadsAsScan({&grid, 1, 0}, QStringLiteral("华东6942447769772")));
    model.insertRowAt(0);
    QVERIFY(ReadsAsScan({&grid, 2, 1}, QStringLiteral("华东6942447769772")));
    model.setText(2, 1, QStringLiteral("华东"));
    QVERIFY(!ReadsAsScan({&grid, 2, 1}, QStringLiteral("华东6942447769772")));
}

// A field that still shows its scan keeps it; once its text lost the digits, the same digits
// typed back are the person's.
void TestScannedText::editedAwayFromItsFieldIsForgotten()
{
    QObject field;
    field.setProperty("text", QStringLiteral("王工6942447769772"));
    platform::RememberScan(&field, QStringLiteral("6942447769772"));
    QVERIFY(ReadsAsScan(&field, QStringLiteral("王工6942447769772")));
    field.setProperty("text", QStringLiteral("王工"));
    platform::ForgetScansEditedAway();
    field.setProperty("text", QStringLiteral("王工6942447769772"));
    QVERIFY(!ReadsAsScan(&field, QStringLiteral("王工6942447769772")));
}

void TestScannedText::words_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("words");
    QTest::newRow("scan alone") << "联系人" << "6942447769772"
                                << "联系人中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。";
    QTest::newRow("scan after words") << "储存位置" << "常温货架A26942447769772"
                                      << "储存位置中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。";
    QTest::newRow("a person's digit before the scan") << "报损原因" << "破损16942447769772"
                                                      << "报损原因中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。";
    QTest::newRow("one digit of the scan deleted") << "电话号码" << "694244769772"
                                                   << "电话号码中的 694244769772 是扫描枪输入的，请检查是否误扫了条码。";
    QTest::newRow("nothing scanned left") << "联系人" << "陈工" << "";
}

void TestScannedText::words()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, words);
    TempProgram p;
    p.makeRealTexts();
    QObject field;
    field.setProperty("text", value);
    platform::RememberScan(&field, QStringLiteral("6942447769772"));
    QCOMPARE(ScanRefusal(label, &field, value), words);
    QCOMPARE(ScanRefusal(label, &field, value, value), QString());
}

QTEST_GUILESS_MAIN(TestScannedText)
#include "tst_scanned_text.moc"
