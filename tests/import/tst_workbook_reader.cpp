// The workbook reader: which rows and columns are read, and the text each kind of cell gives.
#include "db/errors.h"
#include "import/workbook_reader.h"
#include "xlsx_fixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The fifteen columns A to O in order; F, G, H, L and N have only their letter as title. The list
// is both written as the title row and expected back as the first row read, so a change here
// alters both sides together.
const QStringList kTitles{QStringLiteral("入库日期"), QStringLiteral("入库单号"), QStringLiteral("供应商"),
                          QStringLiteral("发票号"),   QStringLiteral("导入码"),   QStringLiteral("F"),
                          QStringLiteral("G"),        QStringLiteral("H"),        QStringLiteral("批号"),
                          QStringLiteral("失效日期"), QStringLiteral("数量"),     QStringLiteral("L"),
                          QStringLiteral("单价"),     QStringLiteral("N"),        QStringLiteral("储存位置")};

// Adds a sixteenth title in column P. The expected texts end at O, so a reader that went further
// would return an extra cell and fail the comparison.
QVariantList titleRow()
{
    QVariantList row;
    for (const QString &t : kTitles)
        row << t;
    return row << QStringLiteral("P");
}

// The rows of tests/fixtures/import/sample.xls (see its generating script).
QList<QVariantList> sampleRows()
{
    const QString s;
    // The first data row holds typed dates and numbers, the second mostly text and only thirteen
    // cells. The empty fourth row leaves A4 blank, so the row under it must not come back.
    return {titleRow(),
            {QDate(2026, 3, 5), QStringLiteral("20260305001"), QStringLiteral("华美"), QStringLiteral("FP1"),
             QStringLiteral("IMP-1"), 1e-05, 1e20, QVariant(), QStringLiteral("L1"), QDate(2027, 1, 31), 2.5,
             QVariant(), 123456789012345.0, QVariant(), QStringLiteral("冷藏柜"), QStringLiteral("beyond O")},
            {QStringLiteral("2026-03-06"), 42, QStringLiteral("华美"), QStringLiteral(" "), QStringLiteral("IMP-2"),
             QVariant(), QVariant(), QVariant(), QStringLiteral("L2"), QStringLiteral("2027-02-01"), 200, QVariant(), 0.1},
            {},
            {QStringLiteral("below the gap")}};
}

// Three rows of fifteen texts each. Typed dates take the same year-month-day form as the dates
// stored as text, an absent cell becomes an empty string, and the thirteen-cell row is filled up
// to O with two more. The single blank in D3 is kept, not trimmed.
QList<QStringList> sampleTexts()
{
    return {kTitles,
            {"2026-03-05", "20260305001", "华美", "FP1", "IMP-1", "0.00001", "100000000000000000000", "", "L1",
             "2027-01-31", "2.5", "",
             "123456789012345", "", "冷藏柜"},
            {"2026-03-06", "42", "华美", " ", "IMP-2", "", "", "", "L2", "2027-02-01", "200", "", "0.1", "", ""}};
}
} // namespace

// Qt Test feeds a test slot the rows of the slot with the same name plus _data, where there is
// one. The tests share the temporary directory, which goes with its files when the object is
// destroyed. Some rewrite one file name for each data row, so no result may depend on an earlier
// workbook.
class TstWorkbookReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file(const QString &name) { return m_dir.filePath(name); }

private slots:
    void sameRowsFromBothKinds()
    {
        const QString xlsx = file(QStringLiteral("sample.xlsx"));
        // Sheet1 comes second, so a reader that took the first sheet would return the other one's
        // text.
        QVERIFY(WriteXlsx(xlsx, {{QStringLiteral("Other"), {{QStringLiteral("not read")}}},
                                 {QStringLiteral("Sheet1"), sampleRows()}}));
        // Each call overwrites the count, so the check below sees the last one reported: 3, with
        // the title row included and nothing past the gap.
        int progressed = 0;
        QCOMPARE(ReadImportSheet(xlsx, [&](int n, const QStringList &) { progressed = n; }), sampleTexts());
        QCOMPARE(progressed, 3);
        // WriteXlsx makes only xlsx, so the old binary format is read from a stored workbook. It
        // has to hold the same cells as sampleRows(), or this comparison fails while the one above
        // passes.
        QCOMPARE(ReadImportSheet(QStringLiteral(QUELLARO_IMPORT_FIXTURES "/sample.xls")), sampleTexts());
    }

    void whereReadingStops_data()
    {
        QTest::addColumn<QList<QVariantList>>("rows");
        QTest::addColumn<int>("read");
        // A1 decides even for the title row: with it empty nothing is read, although B1 and A2 are
        // filled.
        QTest::newRow("empty A1") << QList<QVariantList>{{QVariant(), QStringLiteral("B")}, {QStringLiteral("x")}} << 0;
        QTest::newRow("titles alone") << QList<QVariantList>{titleRow()} << 1;
        QTest::newRow("row with A only") << QList<QVariantList>{titleRow(), {QStringLiteral("x")}} << 2;
        QTest::newRow("blank-only A is not empty") << QList<QVariantList>{titleRow(), {QStringLiteral(" ")}} << 2;
        // Row 2 has text in B but none in A, so only the title row counts and the filled A3 is not
        // reached.
        QTest::newRow("gap in A") << QList<QVariantList>{titleRow(), {QVariant(), QStringLiteral("b")}, {QStringLiteral("x")}} << 1;
    }
    void whereReadingStops()
    {
        QFETCH(QList<QVariantList>, rows);
        QFETCH(int, read);
        const QString path = file(QStringLiteral("stops.xlsx"));
        QVERIFY(WriteXlsx(path, {{QStringLiteral("Sheet1"), rows}}));
        QCOMPARE(ReadImportSheet(path).size(), read);
    }

    // The refusals the user sees: whole Chinese sentences that name the fault.
    void badWorkbooksAreRefusedInChinese_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");
        QTest::newRow("no Sheet1") << QStringLiteral("nosheet.xlsx") << QStringLiteral("没有名为“Sheet1”的工作表");
        QTest::newRow("not a workbook") << QStringLiteral("junk.xls") << QStringLiteral("不是Excel工作簿");
        QTest::newRow("unreadable file") << QStringLiteral("folder.xlsx") << QStringLiteral("无法读取");
        QTest::newRow("missing file") << QStringLiteral("missing.xlsx") << QStringLiteral("不存在");
    }
    void badWorkbooksAreRefusedInChinese()
    {
        QFETCH(QString, name);
        QFETCH(QString, says);
        const QString path = file(name);
        if (name == QLatin1String("nosheet.xlsx")) {
            // Differs from Sheet1 in case and by a trailing letter, so a reader that matched a
            // prefix without regard to case would accept it and fail the test.
            QVERIFY(WriteXlsx(path, {{QStringLiteral("sheet1x"), {titleRow()}}}));
        } else if (name == QLatin1String("junk.xls")) {
            // The QFile destructor closes the file at the end of this block, so the text is on
            // disk before the read.
            QFile junk(path);
            QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("not a workbook") > 0);
        } else if (name == QLatin1String("folder.xlsx")) {
            // A directory exists under the name but cannot be read as a file, which separates this
            // refusal from the missing one. For missing.xlsx no branch runs and nothing is
            // created.
            QVERIFY(QDir().mkpath(path));
        }
        try {
            ReadImportSheet(path);
            QFAIL("the workbook was read");
        } catch (const WorkbookRefusal &e) {
            const QString text = e.info().Description;
            QVERIFY2(text.contains(says), qPrintable(text));
            // No English beside the file's name and the two names the user knows.
            QString words = text;
            // The path is removed in its native form, so the sentence has to quote it that way.
            // With other separators it would stay in the text and its letters would fail the next
            // check.
            words.remove(QDir::toNativeSeparators(path)).remove(QLatin1String("Sheet1")).remove(QLatin1String("Excel"));
            QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
            QVERIFY(text.endsWith(QStringLiteral("！")));
        }
    }

    // Booleans, formulas' cached values, inline strings and error values patched into the sheet.
    void patchedCells()
    {
        const QString path = file(QStringLiteral("cells.xlsx"));
        // The numbers in D2, E2, F2 and B3 are placeholders that the two patches below turn into
        // other kinds of cell.
        QVERIFY(WriteXlsx(path, {{QStringLiteral("Sheet1"),
                                  {titleRow(), {QStringLiteral("a"), true, false, 1, 2, 3}, {QStringLiteral("b"), 9}}}}));
        // The replacements match the writer's XML byte for byte. If one finds nothing, the cell
        // stays as written: D2 would read 1 instead of xy, which the comparison below catches.
        QVERIFY(PatchXlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml"), [](QByteArray x) {
            x.replace(R"(<c r="D2"><v>1</v></c>)", R"(<c r="D2" t="str"><f>"x"&amp;"y"</f><v>xy</v></c>)");
            // Inline text split into two runs has to come back joined, as "inline".
            x.replace(R"(<c r="E2"><v>2</v></c>)", R"(<c r="E2" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c>)");
            // F2 keeps its cached 3 beside the formula. The error cell goes into Q2, past column
            // O, and must not cause a refusal.
            x.replace(R"(<c r="F2"><v>3</v></c>)", R"(<c r="F2"><f>1+2</f><v>3</v></c><c r="Q2" t="e"><v>#REF!</v></c>)");
            return x;
        }));
        const QList<QStringList> rows = ReadImportSheet(path);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).mid(0, 6), (QStringList{"a", "True", "False", "xy", "inline", "3"}));

        // An error inside the columns that are read refuses the whole workbook, although row 2 is
        // still good. The message uses the sheet's own coordinates, with the title row as row 1.
        QVERIFY(PatchXlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml"), [](QByteArray x) {
            return x.replace(R"(<c r="B3"><v>9</v></c>)", R"(<c r="B3" t="e"><v>#N/A</v></c>)");
        }));
        try {
            ReadImportSheet(path);
            QFAIL("an error value was read");
        } catch (const WorkbookRefusal &e) {
            QCOMPARE(e.info().Description, QStringLiteral("第3行B列无法读取：单元格是错误值#N/A！"));
        }
    }

    void dateSystems_data()
    {
        QTest::addColumn<bool>("date1904");
        QTest::newRow("1900") << false;
        QTest::newRow("1904") << true;
    }
    void dateSystems()
    {
        QFETCH(bool, date1904);
        const QString path = file(QStringLiteral("dates.xlsx"));
        QVERIFY(WriteXlsx(path, {{QStringLiteral("Sheet1"), {titleRow(), {QDate(2026, 12, 16), QDate(1904, 1, 2)}}}}));
        // The patch sets only the flag in the workbook part. The stored serials stay the same, so
        // the shift in the result comes from the reader.
        if (date1904)
            QVERIFY(PatchXlsxPart(path, QStringLiteral("xl/workbook.xml"),
                                  [](QByteArray x) { return x.replace("<workbookPr", "<workbookPr date1904=\"1\""); }));
        const QList<QStringList> rows = ReadImportSheet(path);
        // The writer stored 1900-system serials; read as 1904 they fall 1462 days later.
        QCOMPARE(rows.at(1).at(0), date1904 ? QStringLiteral("2030-12-17") : QStringLiteral("2026-12-16"));
        QCOMPARE(rows.at(1).at(1), date1904 ? QStringLiteral("1908-01-03") : QStringLiteral("1904-01-02"));
    }

    // The texts follow from rounding to fifteen significant digits and writing them out in full.
    // In 1234567890123456 the sixteenth digit, 6, rounds the 5 before it up, and a zero takes its
    // place: 1234567890123460.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("15 digits whole") << 123456789012345.0 << "123456789012345";
        QTest::newRow("half") << 2.5 << "2.5";
        QTest::newRow("whole") << 200.0 << "200";
        // The sum is held as 0.30000000000000004; fifteen significant digits drop the tail.
        QTest::newRow("binary fraction") << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative") << -3.25 << "-3.25";
        // Never an exponent: the booking's number test would refuse it.
        QTest::newRow("16 digits") << 1234567890123456.0 << "1234567890123460";
        QTest::newRow("huge") << 1e20 << "100000000000000000000";
        QTest::newRow("tiny") << 0.00000123 << "0.00000123";
        QTest::newRow("1E-05") << 1e-05 << "0.00001";
        // Six zeros stand between the point and the fifteen digits, so the number of decimals has
        // to grow as the value shrinks.
        QTest::newRow("tiny negative, 15 digits") << -1.23456789012345678e-7 << "-0.000000123456789012346";
        QTest::newRow("rounds up a digit") << 9.9999999999999999e-5 << "0.0001";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void numberText()
    {
        QFETCH(double, value);
        QTEST(workbook::NumberText(value), "text");
    }

    void dateFormats_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("isDate");
        // Ids 14 to 22 are predefined date and time formats; the cases take both ends of that
        // range and 23, the first id past it.
        QTest::newRow("14") << 14 << "" << true;
        QTest::newRow("22") << 22 << "" << true;
        QTest::newRow("23") << 23 << "" << false;
        QTest::newRow("45") << 45 << "" << true;
        QTest::newRow("58") << 58 << "" << true;
        QTest::newRow("general") << 0 << "General" << false;
        QTest::newRow("custom date") << 164 << "yyyy/m/d" << true;
        QTest::newRow("custom time") << 165 << "h:mm" << true;
        // The d, y and s would be date letters elsewhere, but inside quotes they are literal text.
        // The next two cases hide a d in brackets and behind a backslash.
        QTest::newRow("quoted letters") << 166 << "0.00\" days\"" << false;
        QTest::newRow("bracketed colour") << 167 << "[Red]0.00" << false;
        QTest::newRow("escaped") << 168 << "0\\d" << false;
        // The bracketed and quoted parts are passed over, yet the y and m outside them still make
        // this a date, so the scan has to go on after a skipped part.
        QTest::newRow("locale then date") << 169 << "[$-804]yyyy\"年\"m\"月\"" << true;
    }
    void dateFormats()
    {
        QFETCH(int, id);
        QFETCH(QString, code);
        QTEST(workbook::IsDateFormat(id, code), "isDate");
    }

    void serialDates_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QString>("text");
        QTest::newRow("1900 day 1") << 1.0 << false << "1900-01-01";
        QTest::newRow("1900 before the leap day") << 59.0 << false << "1900-02-28";
        // Excel gives serial 60 to a 29 February 1900 that did not exist. Serials up to 59
        // therefore count from 1899-12-31, and those from 61 on from 1899-12-30.
        QTest::newRow("1900 after the leap day") << 61.0 << false << "1900-03-01";
        // The .75 is 18:00 on day 46372. It is cut off, not rounded, or the text would be a day
        // later.
        QTest::newRow("time of day dropped") << 46372.75 << false << "2026-12-16";
        QTest::newRow("1904 day 0") << 0.0 << true << "1904-01-01";
        // A serial below the first day has no date, so the text of the number comes back instead.
        QTest::newRow("negative") << -1.0 << false << "-1";
    }
    void serialDates()
    {
        QFETCH(double, serial);
        QFETCH(bool, date1904);
        QTEST(workbook::SerialDateText(serial, date1904), "text");
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstWorkbookReader)
#include "tst_workbook_reader.moc"
