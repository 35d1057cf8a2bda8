/*
 * Reads the sheet named "Sheet1" of an Excel workbook into rows of text with a fixed number of
 * columns. The file's first bytes, not its extension, choose between the zip-based reader and the
 * libfreexl one. Both hand their cells to the same row collector, which decides where the sheet
 * ends, which unreadable cells matter, and when the caller's progress function is called. Numbers
 * and dates are turned into text by shared helpers, so both formats write them alike. Faults found
 * in the file are thrown as WorkbookRefusal, possibly after progress has already reported earlier
 * rows.
 */
#include "import/workbook_reader.h"

#include "db/errors.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <zip.h>

namespace workbook {

QString NumberText(double value)
{
    // Minus zero compares equal to zero too, so "-0" is never written.
    if (value == 0)
        return QStringLiteral("0");
    // Infinity and NaN have no digits to place, so the number's own text is returned.
    if (!std::isfinite(value))
        return QString::number(value);
    // 15 significant digits, then the point placed by hand: the booking's number test reads
    // "1E-05" as no number, so no exponent form is ever written.
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±x
    const int ePos = int(e.indexOf(QLatin1Char('e')));
    const int exponent = e.mid(ePos + 1).toInt();
    // Drops the point and then the trailing zeros: 1234.5 comes as 1.23450000000000e+03 and leaves
    // the digits 12345 with exponent 3. At least one digit stays.
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    // Three places for the point. 0.00001 has exponent -5 and gets four zeros after "0."; 1200 has
    // the digits 12 and exponent 3, so two zeros are appended; 1234.5 is cut after exponent + 1 =
    // 4 digits. The sign was taken off by fabs and returns at the end.
    QString out;
    if (exponent < 0)
        out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    else if (exponent + 1 >= digits.size())
        out = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    else
        out = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    return value < 0 ? QLatin1Char('-') + out : out;
}

QString SerialDateText(double serial, bool date1904)
{
    // The fraction is the time of day and is dropped: 45292.75 counts as day 45292, which is
    // 2024-01-01 in the 1900 system.
    const double day = std::floor(serial);
    // Written as a negated range so that NaN, which fails both comparisons, also leaves here as a
    // number.
    if (!(day >= 0 && day < 2958466))
        return NumberText(serial); // no date a workbook can show
    // Day 1 gives 1900-01-01 and day 59 gives 1900-02-28. Day 60, the day that never was, is shown
    // as 1900-02-28 as well. From day 61 on the base moves back by one day, so 61 gives
    // 1900-03-01. In the 1904 system day 0 is 1904-01-01.
    QDate date;
    if (date1904)
        date = QDate(1904, 1, 1).addDays(qint64(day));
    else if (day < 61) // the 1900 system counts a 29 February 1900 that never was
        date = QDate(1899, 12, 31).addDays(qint64(day == 60 ? 59 : day));
    else
        date = QDate(1899, 12, 30).addDays(qint64(day));
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

bool IsDateFormat(int numFmtId, const QString &formatCode)
{
    // Built-in formats are recognised by their number alone, because a workbook need not spell out
    // their codes.
    if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 27 && numFmtId <= 36) || (numFmtId >= 45 && numFmtId <= 47)
        || (numFmtId >= 50 && numFmtId <= 58))
        return true;
    // Looks for a date or time letter that acts as a code. "yyyy-mm-dd" matches at its first
    // letter; "[Red]0.00" does not, because the d stands in brackets, and neither does a letter
    // within quotes. An unmatched closing bracket leaves the depth at zero.
    bool quoted = false;
    int bracket = 0;
    for (int i = 0; i < formatCode.size(); ++i) {
        const QChar ch = formatCode.at(i);
        if (quoted) {
            quoted = ch != QLatin1Char('"');
            continue;
        }
        if (ch == QLatin1Char('"'))
            quoted = true;
        else if (ch == QLatin1Char('['))
            ++bracket;
        else if (ch == QLatin1Char(']'))
            bracket = std::max(0, bracket - 1);
        else if (bracket > 0)
            continue;
        else if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*'))
            ++i; // the next character is shown or padded, not a code
        else if (QStringLiteral("ymdhsYMDHS").contains(ch))
            return true;
    }
    return false;
}

} // namespace workbook

namespace {

WorkbookRefusal readError(const QString &text) { return WorkbookRefusal(text); }

// Used by both formats. The name is compared exactly, so "sheet1" does not count as the sheet.
WorkbookRefusal noSheet() { return readError(QStringLiteral("工作簿中没有名为“Sheet1”的工作表，无法导入！")); }

WorkbookRefusal notWorkbook(const QString &path)
{
    return readError(QStringLiteral("文件“%1”不是Excel工作簿，无法导入！").arg(QDir::toNativeSeparators(path)));
}

WorkbookRefusal damaged(const QString &why) { return readError(QStringLiteral("工作簿已损坏，无法读取（%1）！").arg(why)); }

// The rows of one sheet as they come: stops at the first empty A and fails on an unreadable
// cell of a row that is read.
class RowCollector {
public:
    // Each sheet row goes through begin, then set or fail for its cells, then end; take comes
    // last. Only a reference to the progress function is kept, so it must outlive the collector.
    explicit RowCollector(const SheetRowProgress &progress) : m_progress(progress) {}
    // Starts sheet row number (1-based); false when the sheet ends above it.
    bool begin(int sheetRow)
    {
        // With two rows kept, the next one must be sheet row 3. If the file goes on with row 4,
        // row 3 was left out as blank and the sheet ends there.
        if (sheetRow != m_rows.size() + 1)
            return false; // a missing row: its A is empty
        // Cells that are never set stay empty text, so a kept row always has ImportColumns
        // entries.
        m_row = QStringList(ImportColumns);
        m_badColumn = -1;
        return true;
    }
    // There is no range check here: callers pass only columns from 0 to ImportColumns - 1.
    void set(int column, const QString &text) { m_row[column] = text; }
    void fail(int column, const QString &why)
    {
        // Keeps the leftmost unreadable cell, whatever order the cells arrive in, so the message
        // names that one.
        if (m_badColumn < 0 || column < m_badColumn) {
            m_badColumn = column;
            m_why = why;
        }
    }
    // Ends the row; false when it ends the sheet.
    bool end()
    {
        // An unreadable A always fails, since nobody can tell whether it was empty. An unreadable
        // cell further right fails only if A has text; otherwise the row merely ends the sheet.
        // Column 2 is shown as "C", which works for up to 26 columns.
        if (m_badColumn == 0 || (m_badColumn > 0 && !m_row.first().isEmpty()))
            throw readError(QStringLiteral("第%1行%2列无法读取：%3！")
                                .arg(m_rows.size() + 1)
                                .arg(QChar(QLatin1Char('A' + m_badColumn)))
                                .arg(m_why));
        if (m_row.first().isEmpty())
            return false;
        // Appended first, so the count given to progress includes this row: the first call gets 1.
        // The row with the empty A is neither kept nor reported.
        m_rows.append(m_row);
        if (m_progress)
            m_progress(int(m_rows.size()), m_row);
        return true;
    }
    // Moves the rows out, so it is called once, after the last row.
    QList<QStringList> take() { return std::move(m_rows); }

private:
    const SheetRowProgress &m_progress;
    QList<QStringList> m_rows;
    QStringList m_row;
    int m_badColumn = -1;
    QString m_why;
};

// ---- .xlsx: a zip of XML parts ----

class Zip {
public:
    explicit Zip(const QString &path)
    {
        int error = 0;
        // When this fails the constructor throws and the destructor does not run, so zip_close
        // never sees a null handle.
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip)
            throw notWorkbook(path);
    }
    ~Zip() { zip_close(m_zip); }
    // A copy would close the same archive twice.
    Zip(const Zip &) = delete;
    Zip &operator=(const Zip &) = delete;
    // The part's bytes; empty when the workbook lacks it and it is optional.
    QByteArray part(const QString &name, bool required = true) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        // zip_stat comes first because its size decides how large the buffer must be.
        zip_file_t *f = zip_stat(m_zip, n.constData(), 0, &st) == 0 ? zip_fopen(m_zip, n.constData(), 0) : nullptr;
        if (!f) {
            if (required)
                throw damaged(QStringLiteral("缺少%1").arg(name));
            return {};
        }
        QByteArray bytes;
        bytes.resize(qsizetype(st.size));
        const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
        // Closed before the length is judged, so the throw below leaves no open part behind. A
        // failed read returns -1 and is caught by the same comparison as a short one.
        zip_fclose(f);
        if (got != zip_int64_t(st.size))
            throw damaged(QStringLiteral("%1无法读取").arg(name));
        return bytes;
    }

private:
    zip_t *m_zip = nullptr;
};

// To be called after a reading loop: atEnd() also turns true on an XML error, so a broken part
// would otherwise look like one that simply ended.
void checkXml(const QXmlStreamReader &xml, const QString &part)
{
    if (xml.hasError())
        throw damaged(QStringLiteral("%1：%2").arg(part, xml.errorString()));
}

QString attribute(const QXmlStreamReader &xml, QLatin1StringView name)
{
    // A missing attribute gives empty text, which toInt turns into 0; a cell without a style
    // therefore uses style 0.
    return xml.attributes().value(name).toString();
}

// The text of the <t> elements inside the current element (rich-text runs joined, phonetic
// readings left out); leaves the reader on its end element.
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    int phonetic = 0;
    // Remembered now because the reader's name changes as it moves on. The element is <si> in the
    // shared strings and <is> within a cell.
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

// What the cells of a sheet need from the rest of the workbook: the date system, the shared texts
// by index, and which styles show dates.
struct XlsxBook {
    bool date1904 = false;
    QString sheetPart;
    QStringList strings;
    QList<bool> dateStyles; // by cell style index
};

// Goes from the sheet's name to its relationship id in workbook.xml, and from that id to the
// part's path in the relationships file. Also sets date1904 on the way.
QString sheetPart(const Zip &zip, bool &date1904)
{
    QString relId;
    {
        QXmlStreamReader xml(zip.part(QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("workbookPr")) {
                const QString v = attribute(xml, QLatin1String("date1904"));
                date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet") && attribute(xml, QLatin1String("name")) == QLatin1String("Sheet1")) {
                // Compares the local name, so the id is found whatever namespace prefix the file
                // uses; sheetId is a different name and does not match.
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == QLatin1String("id"))
                        relId = a.value().toString();
            }
        }
        checkXml(xml, QStringLiteral("xl/workbook.xml"));
    }
    if (relId.isEmpty())
        throw noSheet();
    QXmlStreamReader xml(zip.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")
            && attribute(xml, QLatin1String("Id")) == relId) {
            const QString target = attribute(xml, QLatin1String("Target"));
            // A relative target counts from xl/: "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml". An absolute one only loses its leading slash, as zip
            // entry names have none.
            return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    // Checked before giving up, so broken XML is reported as damage and not as a missing sheet.
    checkXml(xml, QStringLiteral("xl/_rels/workbook.xml.rels"));
    throw noSheet();
}

XlsxBook openXlsx(const Zip &zip)
{
    XlsxBook book;
    book.sheetPart = sheetPart(zip, book.date1904);
    // Optional, as a workbook may have no shared texts. Every <si> is appended, even an empty one,
    // because cells refer to them by position.
    if (const QByteArray strings = zip.part(QStringLiteral("xl/sharedStrings.xml"), false); !strings.isEmpty()) {
        QXmlStreamReader xml(strings);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                book.strings.append(stringItem(xml));
        checkXml(xml, QStringLiteral("xl/sharedStrings.xml"));
    }
    const QByteArray styles = zip.part(QStringLiteral("xl/styles.xml"), false);
    // Without styles dateStyles stays empty and every plain number is read as a number.
    if (styles.isEmpty())
        return book;
    QXmlStreamReader xml(styles);
    // The styles part lists its number formats ahead of cellXfs, so this table is filled before
    // the first lookup.
    QHash<int, QString> customFormats;
    // <xf> elements also occur in cellStyleXfs. Counting those would shift the index by which
    // cells name their style.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("numFmt"))
                customFormats.insert(attribute(xml, QLatin1String("numFmtId")).toInt(), attribute(xml, QLatin1String("formatCode")));
            else if (xml.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = attribute(xml, QLatin1String("numFmtId")).toInt();
                book.dateStyles.append(workbook::IsDateFormat(id, customFormats.value(id)));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    checkXml(xml, QStringLiteral("xl/styles.xml"));
    return book;
}

// "AB12" → 27 (0-based column); -1 when it names none.
int columnOf(QStringView ref)
{
    // Reads the letters as a base-26 number with A as 1: for "AB" that is 1, then 1 * 26 + 2 = 28,
    // less one for the 0-based column. The row digits end the loop.
    int column = 0;
    int letters = 0;
    for (const QChar ch : ref) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            break;
        column = column * 26 + (ch.unicode() - 'A' + 1);
        ++letters;
    }
    return letters ? column - 1 : -1;
}

// One <c> element: its type, style and value (or inline text).
struct XlsxCell {
    QString type;
    int style = 0;
    QString value;
    QString inlineText;
    // Tells an empty inline text from a cell that has none.
    bool hasInline = false;
};

XlsxCell readXlsxCell(QXmlStreamReader &xml)
{
    XlsxCell cell;
    cell.type = attribute(xml, QLatin1String("t"));
    cell.style = attribute(xml, QLatin1String("s")).toInt();
    while (!xml.atEnd()) {
        xml.readNext();
        // Stops on the cell's own end element, so the row loop can go straight on to the next
        // cell. Children other than <v> and <is>, such as a formula, are skipped whole; a formula
        // cell gives its stored result.
        if (xml.isEndElement() && xml.name() == QLatin1String("c"))
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("v"))
            cell.value = xml.readElementText();
        else if (xml.name() == QLatin1String("is")) {
            cell.inlineText = stringItem(xml);
            cell.hasInline = true;
        } else
            xml.skipCurrentElement();
    }
    return cell;
}

// The cell's text in the row, or the reason it cannot be read.
void storeXlsxCell(RowCollector &rows, const XlsxBook &book, int column, const XlsxCell &c)
{
    const QString &value = c.value;
    if (c.type == QLatin1String("s")) {
        const int index = value.toInt();
        // The empty test is needed because toInt turns empty text into 0, which would pick the
        // first shared text.
        if (value.isEmpty() || index < 0 || index >= book.strings.size())
            rows.fail(column, QStringLiteral("引用的文字不存在"));
        else
            rows.set(column, book.strings.at(index));
    } else if (c.type == QLatin1String("inlineStr")) {
        rows.set(column, c.hasInline ? c.inlineText : value);
    } else if (c.type == QLatin1String("str")) {
        rows.set(column, value);
    } else if (c.type == QLatin1String("b")) {
        rows.set(column, value.trimmed() == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False"));
    } else if (c.type == QLatin1String("e")) {
        rows.fail(column, QStringLiteral("单元格是错误值%1").arg(value));
    } else if (c.type == QLatin1String("d")) {
        // Only the date part counts: "2024-03-05T10:30:00" is cut to "2024-03-05".
        const QDate d = QDate::fromString(value.left(10), Qt::ISODate);
        if (d.isValid())
            rows.set(column, d.toString(QStringLiteral("yyyy-MM-dd")));
        else
            rows.fail(column, QStringLiteral("日期%1无法识别").arg(value));
    } else if (!value.isEmpty()) {
        bool ok = false;
        // With a date style 45292 becomes "2024-01-01", otherwise it stays "45292". A style index
        // outside the table counts as no date, and a cell with formatting but no value stays
        // empty.
        const double number = value.toDouble(&ok);
        if (!ok)
            rows.fail(column, QStringLiteral("数字%1无法识别").arg(value));
        else if (c.style >= 0 && c.style < book.dateStyles.size() && book.dateStyles.at(c.style))
            rows.set(column, workbook::SerialDateText(number, book.date1904));
        else
            rows.set(column, workbook::NumberText(number));
    }
}

// The cells of one <row>, up to its end.
void readXlsxRow(QXmlStreamReader &xml, RowCollector &rows, const XlsxBook &book)
{
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("row"))
            break;
        if (!xml.isStartElement() || xml.name() != QLatin1String("c"))
            continue;
        const QString ref = attribute(xml, QLatin1String("r"));
        // A cell without a reference stands right after the one before it; starting from -1, the
        // first such cell is column A.
        column = ref.isEmpty() ? column + 1 : columnOf(ref);
        // Read even when the column is not wanted, to move the reader past it. Cells beyond
        // ImportColumns are then dropped, so an error value there does not stop the import.
        const XlsxCell cell = readXlsxCell(xml);
        if (column >= 0 && column < ImportColumns)
            storeXlsxCell(rows, book, column, cell);
    }
}

QList<QStringList> readXlsx(const QString &path, const SheetRowProgress &progress)
{
    const Zip zip(path);
    const XlsxBook book = openXlsx(zip);
    const QByteArray bytes = zip.part(book.sheetPart);
    QXmlStreamReader xml(bytes);
    RowCollector rows(progress);
    int sheetRow = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("sheetData"))
            break;
        if (!xml.isStartElement() || xml.name() != QLatin1String("row"))
            continue;
        const QString r = attribute(xml, QLatin1String("r"));
        // A row without a number follows the one before it, so begin sees no gap.
        sheetRow = r.isEmpty() ? sheetRow + 1 : r.toInt();
        if (!rows.begin(sheetRow))
            break;
        readXlsxRow(xml, rows, book);
        if (!rows.end())
            break;
    }
    // Covers the XML read up to the stopping point. Rows before the fault have been reported
    // through progress by then.
    checkXml(xml, book.sheetPart);
    return rows.take();
}

// ---- .xls: read with libfreexl ----

class Xls {
public:
    explicit Xls(const QString &path)
    {
        if (freexl_open(QFile::encodeName(path).constData(), &m_handle) != FREEXL_OK) {
            // The destructor does not run when the constructor throws, so whatever handle the
            // failed open left is released here.
            freexl_close(m_handle);
            m_handle = nullptr;
            throw notWorkbook(path);
        }
    }
    ~Xls()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    Xls(const Xls &) = delete;
    Xls &operator=(const Xls &) = delete;
    const void *handle() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

QList<QStringList> readXls(const QString &path, const SheetRowProgress &progress)
{
    const Xls xls(path);
    const void *h = xls.handle();
    unsigned int sheets = 0;
    unsigned int dateMode = FREEXL_BIFF_DATEMODE_1900;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        throw damaged(QStringLiteral("工作表数目无法读取"));
    // The result is not needed: if the call fails, dateMode keeps the 1900 system it was set to.
    freexl_get_info(h, FREEXL_BIFF_DATEMODE, &dateMode);
    int found = -1;
    for (unsigned int i = 0; i < sheets && found < 0; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &name) == FREEXL_OK && name
            && QString::fromUtf8(name) == QLatin1String("Sheet1"))
            found = int(i);
    }
    // The sheet must be made active first, since the size and cell calls below work on the active
    // sheet.
    if (found < 0 || freexl_select_active_worksheet(h, static_cast<unsigned short>(found)) != FREEXL_OK)
        throw noSheet();
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(h, &rowCount, &columnCount) != FREEXL_OK)
        throw damaged(QStringLiteral("工作表“Sheet1”的大小无法读取"));
    const int columns = std::min<int>(columnCount, ImportColumns);
    RowCollector rows(progress);
    for (unsigned int r = 0; r < rowCount; ++r) {
        // The result can be ignored: the loop leaves at the first row that is not kept, so r + 1
        // is always the row the collector expects.
        rows.begin(int(r) + 1);
        for (int c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(h, r, static_cast<unsigned short>(c), &cell) != FREEXL_OK) {
                rows.fail(c, QStringLiteral("单元格无法读取"));
                continue;
            }
            switch (cell.type) {
            case FREEXL_CELL_INT:
                rows.set(c, QString::number(cell.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                rows.set(c, workbook::NumberText(cell.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                rows.set(c, QString::fromUtf8(cell.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                // The library gives dates as text with the year first; ten characters keep the day
                // and cut off a time behind it.
                rows.set(c, QString::fromLatin1(cell.value.text_value).left(10));
                break;
            case FREEXL_CELL_TIME: // a time alone: the day of serial 0
                // Gives 1899-12-31 in the 1900 system and 1904-01-01 in the 1904 one.
                rows.set(c, workbook::SerialDateText(0, dateMode == FREEXL_BIFF_DATEMODE_1904));
                break;
            default:
                break;
            }
        }
        if (!rows.end())
            break;
    }
    return rows.take();
}

bool isZip(const QString &path)
{
    QFile f(path);
    // A file too short or impossible to open compares unequal and goes to the .xls reader, which
    // refuses what it cannot open.
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4);
}

} // namespace

QList<QStringList> ReadImportSheet(const QString &path, const SheetRowProgress &progress)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path))
        throw readError(QStringLiteral("文件“%1”不存在，无法导入！").arg(shown));
    // A trial opening, so that a folder or a locked file gets its own message instead of being
    // called no workbook. It is closed again before a reader opens the path itself.
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw readError(QStringLiteral("文件“%1”无法读取，请检查它是否被其他程序占用或没有读取权限！").arg(shown));
    file.close();
    return isZip(path) ? readXlsx(path, progress) : readXls(path, progress);
}
