#include "reports/page_layout.h"

#include "core/common.h"
#include "db/numbers.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "platform/clock.h"
#include "platform/face.h"
#include "platform/fitted_text.h"
#include "platform/flex_grid.h"
#include "core/print_request.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <cmath>

namespace {

const QString FullColon = QStringLiteral("：");

// Rounds to a whole twip, a half to the even neighbour.
int HalfEven(double v) { return int(std::nearbyint(v)); }

bool MoneyLeftOut()
{
    return PrintRequest().Kind == QLatin1String("PurchaseOrder") && Options().Dont_Print_Money;
}

// The date the page line shows: today's date at the moment of drawing, in the short form of the
// system's locale (Chinese where the system sets none).
QString PrintDateText()
{
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Chinese, QLocale::China);
    return locale.toString(platform::today(), QLocale::ShortFormat);
}

class PagePainter {
public:
    explicit PagePainter(QPainter &p) : m_p(p) {}

    // Text placed by its top left corner, as the page layout measures it.
    void text(int x, int y, double points, const QString &s, bool bold = false)
    {
        const QFont f = ReportFont(points, bold);
        m_p.setFont(f);
        m_p.setPen(Qt::black);
        m_p.drawText(QPointF(x, y + QFontMetricsF(f).ascent()), s);
    }
    // A table cell: its text stays inside `cell` (smaller, in two lines, or cut at the right edge),
    // so it never runs over the next column or row. One line keeps the layout's place at (x, y).
    void cellText(const QRectF &cell, int y, double points, const QString &s, bool bold = false)
    {
        const QFont f = ReportFont(points, bold);
        m_p.setPen(Qt::black);
        const platform::FittedText fit = platform::FitText(f, s, cell.width(), cell.height(), LegiblePixels,
                                                                  MinFittedPixels);
        platform::DrawFittedText(m_p, cell, y + QFontMetricsF(f).ascent(), fit);
    }
    void line(int x1, int y1, int x2, int y2)
    {
        m_p.setPen(QPen(Qt::black, 0));
        m_p.drawLine(x1, y1, x2, y2);
    }

private:
    QPainter &m_p;
};

QStringList SignatureTexts(const QString &kind)
{
    const QString user = GetText(2722) + CurrentUser().UserName;
    const QString head = GetText(2746) + FullColon;
    if (kind == QLatin1String("ProductIn") || kind == QLatin1String("ProductInGather"))
        return {head, GetText(2744) + FullColon, GetText(2745) + FullColon, user};
    if (kind == QLatin1String("ProductOut") || kind == QLatin1String("ProductScrap")
        || kind == QLatin1String("ProductOutGather") || kind == QLatin1String("ProductScrapGather"))
        return {head, GetText(6044) + FullColon, StripTitleSpaces(GetText(6045)) + FullColon, user};
    if (kind == QLatin1String("ProductInventory"))
        return {head, GetText(2743) + FullColon, GetText(2745) + FullColon, user};
    if (kind == QLatin1String("PurchaseOrder"))
        return {GetText(2706) + PrintRequest().PONumber, head, GetText(2741) + FullColon, user};
    return {};
}

} // namespace

QFont ReportFont(double points, bool bold)
{
    // Pixel sizes in twips: the painter's one transform maps them to the device.
    QFont f(platform::SongFamily());
    f.setPixelSize(int(std::lround(points * 20)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

Money PageSum(const platform::FlexGrid &copy, int page)
{
    const int n = PreviewState().PrintColumnCount;
    const PageRows rows = RowsOfPage(copy, page);
    Money sum;
    if (n <= 0 || n >= copy.Cols())
        return sum;
    for (int r = rows.first; r <= rows.last; ++r)
        sum += Money::fromText(copy.TextMatrix(r, n));
    return sum;
}

void ComposePage(const PageTarget &target, const platform::FlexGrid &copy, int page)
{
    const PreviewStateRecord &state = PreviewState();
    const PrintRequestRecord &request = PrintRequest();
    PagePainter draw(*target.painter);

    const PageRows rows = RowsOfPage(copy, page);
    const int c = rows.count();
    const int n = std::min<int>(state.PrintColumnCount, copy.Cols() - 1);
    int s = 0;
    QList<int> x;
    for (int i = 0; i < n; ++i)
        s += state.ColumnWidths.value(i);
    const int left = HalfEven((target.usableWidth - s) / 2.0);
    for (int i = 0, at = left; i < n; at += state.ColumnWidths.value(i), ++i)
        x.append(at);

    // A cell's room: from its place up to the next column's rule, less a small gap, and between
    // the rules above and below its row, less a little.
    auto cell = [&](int i, int ruleAbove, int ruleBelow) {
        return QRectF(x[i], ruleAbove + 10, state.ColumnWidths.value(i) - 70, ruleBelow - ruleAbove - 20);
    };

    const double tw = QFontMetricsF(ReportFont(11, true)).horizontalAdvance(request.Title);
    draw.text(HalfEven((target.fullWidth - tw) / 2.0) - 500, 650, 16, request.Title, true);

    draw.line(left - 50, 1410, left + s - 10, 1410);
    for (int i = 0; i < n; ++i)
        draw.cellText(cell(i, 1410, 1785), 1500, 10, copy.TextMatrix(0, i + 1), true);
    draw.line(left - 50, 1785, left + s - 10, 1785);

    const bool moneyOut = MoneyLeftOut();
    for (int j = 0; j < c; ++j) {
        const int r = rows.first + j;
        const int y = 1850 + 350 * j;
        if (j > 0)
            draw.line(left - 50, y - 65, left + s - 10, y - 65);
        for (int i = 0; i < n; ++i)
            draw.cellText(cell(i, y - 65, y + 285), y, 10, copy.TextMatrix(r, i + 1));
    }
    const int bottom = 1800 + 350 * c;
    draw.line(left - 50, bottom, left + s - 10, bottom);
    for (int i = 0; i < n; ++i)
        draw.line(x[i] - 50, 1410, x[i] - 50, bottom + 10);
    draw.line(left + s - 20, 1410, left + s - 20, bottom + 10);

    draw.text(left, 1150, 10, GetText(5162) + QString::number(state.PageCount) + GetText(2709) + GetText(2710)
                                  + QString::number(page) + GetText(2709));
    if (!moneyOut) {
        draw.text(2500, 1150, 10, GetText(2711) + request.Total.standardText() + GetText(2712));
        draw.text(5500, 1150, 10, GetText(2713) + PageSum(copy, page).standardText() + GetText(2712));
    }
    draw.text(s - 1800, 1150, 10, GetText(2714) + PrintDateText());

    const QStringList signature = SignatureTexts(request.Kind);
    const int offsets[] = {0, 3000, 6000, 8750};
    for (int k = 0; k < signature.size(); ++k)
        draw.text(left + offsets[k], 1950 + 350 * c, 10, signature[k]);
}

QImage RenderPageCanvas(const platform::FlexGrid &copy, int page)
{
    const int height = PreviewState().CanvasHeight;
    QImage canvas(CanvasWidth / CanvasTwipsPerPixel, height / CanvasTwipsPerPixel, QImage::Format_RGB32);
    canvas.setDotsPerMeterX(3780); // 96 dots per inch
    canvas.setDotsPerMeterY(3780);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(1.0 / CanvasTwipsPerPixel, 1.0 / CanvasTwipsPerPixel);
    ComposePage({&p, CanvasWidth, CanvasWidth}, copy, page);
    return canvas;
}
