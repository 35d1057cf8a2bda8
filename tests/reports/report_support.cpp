/*
 * Fills a grid with made-up stock-in rows for the print tests and reads printed PDF files back
 * through the pdftotext tool. Both readers go through one helper that runs the tool and decodes
 * its standard output as UTF-8. One cuts that output into page texts, the other picks out single
 * words with their positions.
 */
#include "tests/reports/report_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

void FillNote(platform::ListGrid &grid, int rows, const QString &money)
{
    const QStringList header{QStringLiteral("ID"), QStringLiteral("入库日期"), QStringLiteral("试剂名称"),
                             QStringLiteral("规格"), QStringLiteral("生产厂家"), QStringLiteral("批号"),
                             QStringLiteral("数量"), QStringLiteral("单位"), QStringLiteral("单价"),
                             QStringLiteral("金额")};
    grid.BeginBind(header, rows);
    for (int r = 1; r <= rows; ++r) {
        // Keys start at 1001 and lots at L0001, so row 40 has key 1040 and lot L0040. The same
        // money text fills the last two columns.
        const QString cells[] = {QString::number(1000 + r), QStringLiteral("2026-12-16"),
                                 QStringLiteral("谷丙转氨酶测定试剂盒%1").arg(r), QStringLiteral("2×50ml"),
                                 QStringLiteral("示例生物"), QStringLiteral("L%1").arg(r, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("1"), QStringLiteral("盒"), money, money};
        grid.BindRow(cells, 10);
    }
    grid.EndBind();
}

namespace {
QString Run(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // A failed run, or one longer than 30 s, only leaves a warning; the callers still parse
    // whatever output arrived.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qWarning() << "pdftotext failed" << args << p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

QStringList PdfPages(const QString &file)
{
    QStringList pages = Run({QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // the form feed that ends the last page
    // With padding and line breaks gone, tests can match text that runs across neighbouring cells.
    for (QString &p : pages)
        p.remove(QRegularExpression(QStringLiteral("\\s")));
    return pages;
}

QList<PdfWord> PdfWords(const QString &file, int page)
{
    const QString html = Run({QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                              QString::number(page), file, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The text is the last group of the pattern but the first field of PdfWord.
        words.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return words;
}
