// A barcode scanner let loose on every entry field of the working windows. For each window and
// each of its fields (found from the window itself: every line edit, editable drop-down, date
// picker and spin box the user sees and may type into, and every cell of an item grid that opens
// an editor), a click into the field, then three codes that match nothing, back to back as a
// scanner sends them (13 digits and Enter, a few ms a key, each key to whatever holds the focus),
// then the window's save pressed (a stock window's booking, an editor's 保存, the options' close,
// a print window's print) and the window closed; every question is answered by its default button.
// Afterwards the database and the settings file must hold no name made of digits in any list, no
// line the user did not type and confirm, and no absurd amount, price or date. A walk row per stock window starts with a
// reagent's barcode and goes on with ten codes that match nothing, so Enter walks the fields.
//
// Each row prints one line: window | field | what the user saw | what was stored.
#include "app/window_table.h"
#include "core/commands.h"
#include "core/dispatcher.h"
#include "core/settings.h"
#include "core/ui/window_registry.h"
#include "db/app_state.h"
#include "db/schema.h"
#include "platform/item_grid.h"
#include "purchasing/purchase_groups.h"
#include "platform/list_grid.h"
#include "catalogue/ui/frm_set_list.h"
#include "catalogue/ui/frm_set_product.h"
#include "purchasing/ui/frm_product_po.h"
#include "purchasing/ui/frm_set_group.h"
#include "stockin/ui/frm_product_in.h"
#include "stockin/ui/frm_product_in_dia_out.h"
#include "stockin/ui/frm_product_in_from_po.h"
#include "db/numbers.h"
#include "stockout/ui/frm_product_out.h"
#include "stockout/ui/frm_product_out_batch.h"
#include "labels/ui/label_windows.h"
#include "core/ui/widget_helpers.h"
#include <QDir>
#include "tests/app/program_window_support.h"
#include "tests/support/paced_keys.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/recorded_boxes.h"
#include "tests/support/stock_fixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QSet>
#include <QInputMethodEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Codes in no list: a product's, a store code of another laboratory, a package label.
const QStringList kScans{QStringLiteral("6948926797540"), QStringLiteral("6913060912345"),
                         QStringLiteral("2612071000490")};
const QString kGlucose = QStringLiteral("6901234567892");

void pause(int ms);

// Runs the events until pred holds or the time is up, with no pause between turns: a wait that
// sleeps between its turns would slow the scanner down to its own pace.
bool runUntil(const std::function<bool()> &pred, int ms)
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (pred())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    check.start();
    if (!pred())
        loop.exec();
    return pred();
}

void pause(int ms)
{
    runUntil([] { return false; }, ms);
}

// ---------------------------------------------------------------------------------------------
// The scanner: keys a few ms apart, each to the widget that has the focus when it goes out. It runs
// on timers, so a window one key opens modally gets the keys after it, as it would from a scanner.
class Scanner : public QObject {
public:
    explicit Scanner(const QStringList &codes, int msPerKey = 2) : m_ms(msPerKey)
    {
        for (const QString &c : codes) {
            for (QChar ch : c)
                m_keys << ch;
            m_keys << QLatin1Char('\n');
        }
    }
    void start() { QTimer::singleShot(m_ms, this, [this] { next(); }); }
    bool done() const { return m_sent >= m_keys.size(); }

private:
    static QWidget *target()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        if (QWidget *w = QApplication::focusWidget())
            return w;
        if (QWidget *w = QApplication::activeModalWidget())
            return w;
        return QApplication::activeWindow();
    }
    void next()
    {
        if (done())
            return;
        const QChar ch = m_keys.at(m_sent++);
        // The next key is due whatever this one starts (a modal window runs its own loop).
        if (!done())
            QTimer::singleShot(m_ms, this, [this] { next(); });
        QWidget *to = target();
        if (!to)
            return;
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(to, Qt::Key_Return);
        else
            QTest::keyClick(to, ch.toLatin1());
    }
    QList<QChar> m_keys;
    qsizetype m_sent = 0;
    int m_ms;
};

// ---------------------------------------------------------------------------------------------
// The database as rows of text, table by table, to tell what a row of the sweep stored.
using Snapshot = QMap<QString, QStringList>;
const QString kSettings = QStringLiteral("Config.dat");

// The value the program reads for a setting its file does not hold yet: what a start with an
// empty settings file writes back, "" for the keys it leaves alone. Filled before any row runs.
QMap<QString, QString> &settingDefaults()
{
    static QMap<QString, QString> defaults;
    return defaults;
}

QString cellText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

Snapshot takeSnapshot(StockFixture &f)
{
    Snapshot s;
    auto c = db::Connection::open(AppState().DatabasePath, f.password());
    for (const schema::Table &t : schema::StockTables()) {
        const db::ResultSet rs = c->queryNative(QStringLiteral("SELECT * FROM \"%1\"").arg(t.name));
        QStringList rows;
        for (const auto &r : rs.rows) {
            QStringList cells;
            for (int c = 0; c < r.size(); ++c)
                cells << rs.names.value(c) + QLatin1Char('=') + cellText(r.value(c));
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        s.insert(t.name, rows);
    }
    // The settings file is the program's too: a scan must not reach it either.
    QStringList settings;
    QMap<QString, QString> config = f.configRows();
    for (const QString &key : SettingKeys())
        if (!config.contains(key))
            config.insert(key, settingDefaults().value(key));
    // The windows an option chooses are the sweep's own choice, not the user's.
    config.remove(QStringLiteral("InFromPO"));
    config.remove(QStringLiteral("BarCodeKind"));
    for (auto it = config.constBegin(); it != config.constEnd(); ++it)
        settings << QStringLiteral("Config=%1|Value=%2").arg(it.key(), it.value());
    s.insert(kSettings, settings);
    return s;
}

struct Change {
    QString table;
    QString row; // as after the change
    bool added;  // else removed (a changed row is one removed and one added)
};

QList<Change> diff(const Snapshot &before, const Snapshot &after)
{
    QList<Change> changes;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        QStringList old = before.value(it.key());
        for (const QString &r : it.value())
            if (!old.removeOne(r))
                changes.append({it.key(), r, true});
        for (const QString &r : old)
            changes.append({it.key(), r, false});
    }
    return changes;
}

QString cell(const QString &row, const QString &column)
{
    for (const QString &c : row.split(QLatin1Char('|')))
        if (c.startsWith(column + QLatin1Char('=')))
            return c.mid(column.size() + 1);
    return {};
}

// The reference lists and their name columns; the fridges and order groups are named lists too.
const QList<std::pair<QString, QString>> &namedLists()
{
    static const QList<std::pair<QString, QString>> lists{
        {QStringLiteral("TB_UNIT"), QStringLiteral("Unit")},
        {QStringLiteral("TB_CATEGORY"), QStringLiteral("Category")},
        {QStringLiteral("TB_STORAGECONDITION"), QStringLiteral("StorageCondition")},
        {QStringLiteral("TB_LOCATION"), QStringLiteral("Location")},
        {QStringLiteral("TB_DEPARTMENT"), QStringLiteral("Department")},
        {QStringLiteral("TB_HANDLING"), QStringLiteral("Handling")},
        {QStringLiteral("TB_SUPPLIER"), QStringLiteral("Supplier")},
        {QStringLiteral("TB_MANUFACTURER"), QStringLiteral("Manufacturer")},
        {QStringLiteral("TB_FRIDGE"), QStringLiteral("FridgeName")},
        {QStringLiteral("TB_GROUP"), QStringLiteral("Group")},
        {QStringLiteral("TB_PRODUCT"), QStringLiteral("ProductName")},
    };
    return lists;
}

bool allDigits(const QString &s)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(s.trimmed()).hasMatch();
}

// What in a stored row no laboratory enters: an amount or price of ten million or more, a date
// outside 2000..2100.
QStringList absurdities(const QString &row)
{
    static const QStringList amounts{QStringLiteral("Amount"), QStringLiteral("UnitPrice"), QStringLiteral("SUM"),
                                     QStringLiteral("InventoryAmount"), QStringLiteral("HaveInAmount"),
                                     QStringLiteral("MinLevel"), QStringLiteral("MaxLevel"),
                                     QStringLiteral("DaysWhenUnseal"), QStringLiteral("POFactor")};
    static const QStringList dates{QStringLiteral("Date"), QStringLiteral("ExpDate"), QStringLiteral("EnterTime"),
                                   QStringLiteral("CancelTime"), QStringLiteral("EditTime"), QStringLiteral("PODate"),
                                   QStringLiteral("CheckDate"), QStringLiteral("LastInDate"), QStringLiteral("EnterDate"),
                                   QStringLiteral("SDate")};
    QStringList found;
    for (const QString &c : amounts) {
        bool ok = false;
        const double v = cell(row, c).toDouble(&ok);
        if (ok && std::abs(v) >= 10000000)
            found << c + QLatin1Char('=') + cell(row, c);
    }
    for (const QString &c : dates) {
        const QString v = cell(row, c);
        if (v.isEmpty() || v == QLatin1String("NULL"))
            continue;
        const int year = v.left(4).toInt();
        if (year < 2000 || year > 2099)
            found << c + QLatin1Char('=') + v;
    }
    return found;
}

QString shortRow(const Change &c)
{
    // The columns a reader needs: the names, numbers and dates, not the keys.
    QStringList keep;
    for (const QString &part : c.row.split(QLatin1Char('|'))) {
        const QString value = part.section(QLatin1Char('='), 1);
        if (value == QLatin1String("NULL") || value.isEmpty())
            continue;
        keep << part;
    }
    return QStringLiteral("%1%2(%3)").arg(c.added ? QStringLiteral("+") : QStringLiteral("-"), c.table,
                                           keep.join(QLatin1Char(',')));
}

// ---------------------------------------------------------------------------------------------
// The fields of a window as a user finds them.
struct Field {
    QString name;
    QPointer<QWidget> widget;          // the field to click
    QPointer<QAbstractItemView> grid;  // or a grid cell: row 1 of column col
    int col = -1;
    bool doubleClick = false;          // the cell opens its editor on a double-click
    bool unknown = false;              // takes typing in a way the sweep cannot drive
    QPointer<QTabWidget> tabs;         // on a page of these tabs, shown by a click on its tab
    int tab = -1;
    bool calendar = false;             // typed into the picker's calendar: ▼ clicked, then End
};

// A date picker, or a grid column that edits its cells with one.
bool pickerField(const Field &f)
{
    if (auto *g = qobject_cast<platform::ItemGrid *>(f.grid.data()))
        return g->ColumnKind(f.col) == platform::CellKind::Date;
    return qobject_cast<QDateEdit *>(f.widget.data()) != nullptr;
}

const QString kCalendar = QStringLiteral(" ▼ calendar");

// The tabs whose page holds the widget, when the page is not the one shown.
std::pair<QTabWidget *, int> hiddenTabOf(QWidget *c, QWidget *window)
{
    for (QWidget *p = c; p && p != window; p = p->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr)) {
            const int i = tabs->indexOf(p);
            if (i >= 0 && i != tabs->currentIndex() && tabs->isVisible() && c->isVisibleTo(p))
                return {tabs, i};
        }
    return {nullptr, -1};
}

QString clean(QString s)
{
    s.remove(QLatin1Char('&'));
    s.remove(QRegularExpression(QStringLiteral("[:：\\s]+$")));
    return s.simplified();
}

QRect rectIn(QWidget *w, QWidget *window) { return QRect(w->mapTo(window, QPoint()), w->size()); }

// The label a user reads for a field: its buddy, or the nearest label beside it on its left, or
// just above it, among the labels of its own panel; else the panel's title.
QString labelOf(QWidget *field, QWidget *window)
{
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy() == field && !clean(l->text()).isEmpty())
            return clean(l->text());
    QWidget *panel = field->parentWidget();
    if (qobject_cast<QComboBox *>(panel) || qobject_cast<QAbstractSpinBox *>(panel))
        panel = panel->parentWidget();
    const QRect r = rectIn(field, window);
    QLabel *best = nullptr;
    int bestDistance = 0;
    for (QLabel *l : panel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (!l->isVisibleTo(panel) || clean(l->text()).isEmpty() || l->text().size() > 20)
            continue;
        const QRect lr = rectIn(l, window);
        int d = -1;
        if (lr.center().y() >= r.top() && lr.center().y() <= r.bottom() && lr.right() <= r.left() + 4)
            d = r.left() - lr.right();
        else if (lr.bottom() <= r.top() + 4 && lr.left() < r.right() && lr.right() > r.left() && r.top() - lr.bottom() < 30)
            d = 500 + r.top() - lr.bottom();
        if (d >= 0 && (!best || d < bestDistance)) {
            best = l;
            bestDistance = d;
        }
    }
    if (best)
        return clean(best->text());
    if (auto *box = qobject_cast<QGroupBox *>(panel); box && !box->title().isEmpty())
        return clean(box->title());
    if (auto *e = qobject_cast<QLineEdit *>(field); e && !e->placeholderText().isEmpty())
        return e->placeholderText();
    return {};
}

QString nameOf(QWidget *field, QWidget *window)
{
    QString label = labelOf(field, window);
    const QString object = field->objectName().startsWith(QLatin1String("qt_")) ? QString() : field->objectName();
    if (!object.isEmpty())
        label = label.isEmpty() ? object : label + QLatin1Char(' ') + object;
    return label.isEmpty() ? QString::fromLatin1(field->metaObject()->className()) : label;
}

QString headerOf(QAbstractItemView *grid, int col)
{
    if (auto *item = qobject_cast<platform::ItemGrid *>(grid))
        return clean(item->TextMatrix(0, col));
    if (auto *list = qobject_cast<platform::ListGrid *>(grid))
        return clean(list->TextMatrix(0, col));
    return QString::number(col);
}

bool insideGrid(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            return true;
    return false;
}

QWidget *focusInside(QAbstractItemView *grid)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && focus != grid && grid->isAncestorOf(focus) ? focus : nullptr;
}

void clickCellOf(QAbstractItemView *grid, int col, bool twice)
{
    auto *view = static_cast<QTableView *>(grid);
    if (twice)
        doubleClickCell(view, 1, col);
    else
        clickCell(view, 1, col);
}

// An entry of a kind the sweep cannot type into: a table that edits its cells in place, or any
// other widget that takes text. Such a field fails its row rather than going unswept.
bool takesTypingUnknown(QWidget *c)
{
    if (qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c) || qobject_cast<QAbstractSpinBox *>(c)
        || qobject_cast<QTextEdit *>(c) || qobject_cast<QPlainTextEdit *>(c) || qobject_cast<platform::ItemGrid *>(c)
        || qobject_cast<platform::ListGrid *>(c))
        return false;
    if (auto *view = qobject_cast<QAbstractItemView *>(c)) {
        const QAbstractItemModel *m = view->model();
        if (view->editTriggers() == QAbstractItemView::NoEditTriggers || !m)
            return false;
        for (int col = 0; col < m->columnCount(); ++col)
            if (m->rowCount() > 0 && (m->flags(m->index(0, col)) & Qt::ItemIsEditable))
                return true;
        return false;
    }
    return c->testAttribute(Qt::WA_InputMethodEnabled);
}

// Every field of the window in the order it was made; a grid with a floating editor is tried
// cell by cell on its first row (discover: the clicks may change the window, as the user's do).
QList<Field> fieldsOf(QWidget *window, bool discover)
{
    QList<Field> fields;
    for (QWidget *c : window->findChildren<QWidget *>()) {
        const auto [tabs, tab] = hiddenTabOf(c, window);
        if ((!c->isVisible() && !tabs) || !c->isEnabled() || insideGrid(c))
            continue;
        // A control the user cannot click into (an up-down pair) takes no typing.
        if (!(c->focusPolicy() & Qt::ClickFocus) && !qobject_cast<QAbstractItemView *>(c))
            continue;
        bool entry = false;
        if (auto *e = qobject_cast<QLineEdit *>(c))
            entry = !e->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(c->parentWidget())
                    && !qobject_cast<QComboBox *>(c->parentWidget());
        else if (auto *cb = qobject_cast<QComboBox *>(c))
            entry = cb->isEditable();
        else if (auto *sb = qobject_cast<QAbstractSpinBox *>(c))
            entry = !sb->isReadOnly();
        else if (auto *te = qobject_cast<QTextEdit *>(c))
            entry = !te->isReadOnly();
        else if (auto *pe = qobject_cast<QPlainTextEdit *>(c))
            entry = !pe->isReadOnly();
        const QString page = tabs ? clean(tabs->tabText(tab)) + QLatin1Char(' ') : QString();
        if (entry) {
            fields.append({page + nameOf(c, window), c, nullptr, -1, false, false, tabs, tab});
            continue;
        }
        if (takesTypingUnknown(c)) {
            fields.append({QStringLiteral("unknown ") + page + nameOf(c, window), c, nullptr, -1, false, true, tabs, tab});
            continue;
        }
        if (tabs)
            continue;
        if (auto *g = qobject_cast<platform::ItemGrid *>(c)) {
            if (g->Rows() < 2)
                continue;
            for (int col = 0; col < g->Cols(); ++col)
                if (!g->Locked(col) && g->ColWidth(col) > 0 && g->ColumnKind(col) != platform::CellKind::Check)
                    fields.append({QStringLiteral("grid ") + headerOf(g, col), nullptr, g, col, true, false, nullptr, -1});
        } else if (auto *l = qobject_cast<platform::ListGrid *>(c)) {
            // A list that edits its cells in a floating box of its own.
            if (l->Rows() < 2 || l->viewport()->findChildren<QLineEdit *>().isEmpty())
                continue;
            for (int col = 0; col < l->Cols(); ++col) {
                if (l->columnWidth(col) <= 0)
                    continue;
                if (discover) {
                    clickCell(l, 1, col);
                    pause(20);
                    if (!qobject_cast<QLineEdit *>(focusInside(l)))
                        continue;
                }
                fields.append({QStringLiteral("grid ") + headerOf(l, col), nullptr, l, col, false, false, nullptr, -1});
            }
        }
    }
    // Names that repeat get a number.
    QHash<QString, int> seen;
    for (Field &f : fields)
        if (int n = ++seen[f.name]; n > 1)
            f.name += QStringLiteral(" #%1").arg(n);
    return fields;
}

// Every drop-down of the window (editable or not) and every grid column that edits its cells with
// one, as fields: the list opened on them must keep the value they show.
QList<Field> dropDownsOf(QWidget *window)
{
    QList<Field> lists;
    for (QComboBox *c : window->findChildren<QComboBox *>()) {
        const auto [tabs, tab] = hiddenTabOf(c, window);
        if ((!c->isVisible() && !tabs) || !c->isEnabled() || insideGrid(c))
            continue;
        const QString page = tabs ? clean(tabs->tabText(tab)) + QLatin1Char(' ') : QString();
        lists.append({page + nameOf(c, window), c, nullptr, -1, false, false, tabs, tab});
    }
    for (auto *g : window->findChildren<platform::ItemGrid *>())
        if (g->isVisible() && g->isEnabled() && g->Rows() >= 2)
            for (int col = 0; col < g->Cols(); ++col)
                if (!g->Locked(col) && g->ColWidth(col) > 0 && g->ColumnKind(col) == platform::CellKind::List)
                    lists.append({QStringLiteral("grid ") + headerOf(g, col), nullptr, g, col, true, false, nullptr, -1});
    QHash<QString, int> seen;
    for (Field &f : lists)
        if (int n = ++seen[f.name]; n > 1)
            f.name += QStringLiteral(" #%1").arg(n);
    return lists;
}

// A click into the field as a user makes it: the text box of a drop-down, date or spin box, the
// middle of a line edit, the cell (its editor opened as the grid opens it).
void clickInto(const Field &field)
{
    if (field.calendar) {
        // The calendar opened as a user opens it, a click on the picker's ▼, and End pressed in it.
        QDateEdit *picker = qobject_cast<QDateEdit *>(field.widget.data());
        if (field.grid) {
            clickCellOf(field.grid, field.col, field.doubleClick);
            pause(10);
            for (QWidget *f = QApplication::focusWidget(); f && !picker; f = f->parentWidget())
                picker = qobject_cast<QDateEdit *>(f);
        }
        if (!picker)
            return;
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
        runUntil([] { return QApplication::activePopupWidget() != nullptr; }, 500);
        if (QWidget *popup = QApplication::activePopupWidget())
            QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_End);
        return;
    }
    if (field.grid) {
        clickCellOf(field.grid, field.col, field.doubleClick);
        return;
    }
    if (field.tabs && field.tabs->currentIndex() != field.tab) {
        QTabBar *bar = field.tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(field.tab).center());
        pause(10);
    }
    QWidget *w = field.widget;
    QWidget *box = w;
    if (auto *cb = qobject_cast<QComboBox *>(w); cb && cb->lineEdit())
        box = cb->lineEdit();
    else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w))
        box = sb->findChild<QLineEdit *>() ? static_cast<QWidget *>(sb->findChild<QLineEdit *>()) : sb;
    else if (auto *te = qobject_cast<QTextEdit *>(w))
        box = te->viewport();
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        box = pe->viewport();
    QPoint at = box->rect().center();
    if (qobject_cast<QAbstractSpinBox *>(w))
        at.setX(qMin(at.x(), 12)); // on the day, clear of the arrows
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
}

// ---------------------------------------------------------------------------------------------
// A program with a fresh database, the windows opened as a user opens them.
struct Session {
    StockFixture f;
    FrmMain main;
    bool open = false;
    Session()
    {
        // The rows are written once; every session starts from a copy of that file.
        static QByteArray seeded;
        const QString file = f.path(QStringLiteral("Data/Quellaro.dat"));
        if (seeded.isEmpty()) {
            seed();
            seeded = FileBytes(file);
        } else {
            WriteFileBytes(file, seeded);
        }
        open = OpenProgram(main);
        main.resize(1280, 800);
    }
    // A line of each kind to cancel, a row in every list, an order group, a fridge.
    void seed()
    {
        f.addPurchaseOrders();
        f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_OUT (OutID, Date, SerialNumber, Department, Handling, Amount, "
                              "UnitPrice, InID, UserID, EnterTime, Cancel) VALUES (1, '2024-01-05 00:00:00', "
                              "'20240105001', '生化组', '张三', 1, 12.5, 1, 1, '2024-01-05 08:00:00', 0)"));
        f.exec(QStringLiteral("INSERT INTO TB_PRODUCT_SCRAP (ScrapID, Date, SerialNumber, Department, Handling, Amount, "
                              "UnitPrice, ScarpCause, InID, UserID, EnterTime, Cancel) VALUES (1, '2024-01-05 00:00:00', "
                              "'20240105001', '生化组', '张三', 1, 12.5, '过期', 1, 1, '2024-01-05 08:00:00', 0)"));
        f.exec(QStringLiteral("UPDATE TB_INVENTORY SET Amount=8 WHERE InID=1"));
        // Reagents saved by a user, as the catalogue lists them.
        f.exec(QStringLiteral("UPDATE TB_PRODUCT SET UserID=1"));
        f.exec(QStringLiteral("INSERT INTO TB_UNIT (UnitID, Code, Unit) VALUES (1, 'H', '盒')"));
        f.exec(QStringLiteral("INSERT INTO TB_CATEGORY (CategoryID, Code, Category) VALUES (1, 'SH', '生化')"));
        f.exec(QStringLiteral("INSERT INTO TB_STORAGECONDITION (StorageConditionID, Code, StorageCondition) VALUES "
                              "(1, 'LC', '2-8℃')"));
        f.exec(QStringLiteral("INSERT INTO TB_LOCATION (LocationID, Code, Location) VALUES (1, 'BX1', '冰箱1')"));
        // A second place, first in the list: an opened list that highlights its first entry shows.
        f.exec(QStringLiteral("INSERT INTO TB_LOCATION (LocationID, Code, Location) VALUES (2, 'A2', '4号冰箱第2层')"));
        f.exec(QStringLiteral("INSERT INTO TB_GROUP (GroupID, [Group], EditTime, UserID) VALUES (1, '生化常用', "
                              "'2024-01-04 00:00:00', 1)"));
        f.exec(QStringLiteral("INSERT INTO TB_GROUP_ITEM (ItemID, GroupID, ProductID, POFactor) VALUES (1, 1, 1, 1.5)"));
        f.exec(QStringLiteral("INSERT INTO TB_FRIDGE (FridgeID, FridgeName) VALUES (1, '试剂冰箱')"));
        f.exec(QStringLiteral("INSERT INTO TB_FRIDGE_TEMPERATURE (TemperatureID, FridgeID, UserID, EnterDate, "
                              "TemperatureUnit, T1, HumidityUnit, H1) VALUES (1, 1, 1, '2024-01-05 00:00:00', '℃', "
                              "'08:00|5.1', 'RH%', '08:00|45')"));
    }
    ~Session()
    {
        UnloadForms();
        UnloadProductInDiaOut();
        ClearWindowRegistry();
    }
};

void closeWindow(QWidget *window);

// Runs body(window) once the window find() gives stands: inside its modal loop when open() runs
// it modally. A window left standing by a key's modal loop is closed once the scanner is quiet.
bool visit(const std::function<void()> &open, const std::function<QWidget *()> &find,
           const std::function<void(QWidget *)> &body)
{
    bool ran = false, finished = false;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ran)
            return;
        if (QWidget *w = find()) {
            ran = true;
            poll.stop();
            const QPointer<QWidget> window(w);
            body(w);
            // A check that failed on the way left it open: a modal one would hold the test.
            if (window && window->isVisible())
                closeWindow(window);
            finished = true;
        }
    });
    // Once the body has run, whatever modal window still holds open() (one the body's clicks
    // opened in its place) is closed, so open() returns.
    QTimer leftOver;
    leftOver.setInterval(20);
    QObject::connect(&leftOver, &QTimer::timeout, [&finished] {
        if (!finished)
            return;
        if (QWidget *m = QApplication::activeModalWidget()) {
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        }
    });
    poll.start();
    leftOver.start();
    open();
    leftOver.stop();
    runUntil([&ran] { return ran; }, 5000);
    poll.stop();
    return ran;
}

QWidget *working(Session &s, const char *className)
{
    QWidget *w = s.main.workingWindow(QLatin1String(className));
    if (!w || !w->isVisible())
        return nullptr;
    if (auto *in = qobject_cast<FrmProductIn *>(w); in && !in->loaded())
        return nullptr;
    if (auto *in = qobject_cast<FrmProductInFromPO *>(w); in && !in->loaded())
        return nullptr;
    if (auto *out = qobject_cast<LotEntryWindow *>(w); out && !out->loaded())
        return nullptr;
    return w;
}

// A row of a list grid whose column holds text.
int rowWith(platform::ListGrid *grid, int col, const QString &text)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, col) == text)
            return r;
    return -1;
}

// The windows of the sweep, each in the state its fields are typed in. run(s, body) opens the
// window as a user does, then runs body(window) while it stands.
using Body = std::function<void(QWidget *)>;
struct Place {
    QString name;   // the menu item or button that opens it, the window, the state
    QString window; // the window's name
    QString state;  // "" as it opens, else what was done in it first
    std::function<bool(Session &, const Body &)> run;
};

bool isWindow(QWidget *w, const QString &name)
{
    return w && w->isVisible() && (w->objectName() == name || w->inherits(qPrintable(name)));
}

// The window a command opened: a working window, a dialog over the main window or a window beside it.
QWidget *openedBy(Session &s, WindowKind kind, const QString &name)
{
    if (kind == WindowKind::Child) {
        QWidget *w = s.main.workingWindow(name);
        return w && w->isVisible() ? working(s, qPrintable(name)) : nullptr;
    }
    if (kind == WindowKind::Modal) {
        QWidget *m = QApplication::activeModalWidget();
        return isWindow(m, name) ? m : nullptr;
    }
    for (QWidget *t : QApplication::topLevelWidgets())
        if (isWindow(t, name))
            return t;
    return nullptr;
}

bool byCommand(Session &s, Command c, const QString &window, const Body &body, const Body &prepare = {})
{
    const WindowKind kind = FindCommand(c)->kind;
    return visit([c] { DoIt(c); }, [&s, kind, window] { return openedBy(s, kind, window); }, [&](QWidget *w) {
        pause(10); // the first queries after showing
        if (prepare)
            prepare(w);
        body(w);
    });
}

// The window a button opened: a dialog, a window beside the main window, or a working window.
QWidget *dialogShown(const QString &name)
{
    if (QWidget *m = QApplication::activeModalWidget(); isWindow(m, name))
        return m;
    for (QWidget *t : QApplication::topLevelWidgets()) {
        if (isWindow(t, name))
            return t;
        if (auto *mdi = t->findChild<QMdiArea *>())
            for (QMdiSubWindow *sub : mdi->subWindowList())
                if (isWindow(sub->widget(), name)) {
                    auto *lots = qobject_cast<LotEntryWindow *>(sub->widget());
                    auto *batch = qobject_cast<FrmProductOutBatch *>(sub->widget());
                    if ((!lots || lots->loaded()) && (!batch || batch->loaded()))
                        return sub->widget();
                }
    }
    return nullptr;
}

// A button's words without its access key ("打印(&P)" reads 打印).
QString wordsOf(QAbstractButton *b)
{
    return clean(b->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|\\.\\.\\.$"))));
}

QAbstractButton *buttonReading(QWidget *w, const QString &text)
{
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && wordsOf(b) == text)
            return b;
    return nullptr;
}

void clickListRow(platform::ListGrid *grid, int col, const QString &text)
{
    QTRY_VERIFY(grid->Rows() > 1);
    const int row = rowWith(grid, col, text);
    QVERIFY2(row > 0, qPrintable(text));
    clickCell(grid, row, shownCol(grid) >= 0 ? shownCol(grid) : 1);
    pause(20);
}

void clickFirstRow(QWidget *w)
{
    // The window's list of rows: the first list shown that holds any.
    platform::ListGrid *grid = nullptr;
    QTRY_VERIFY(([&] {
        for (platform::ListGrid *g : w->findChildren<platform::ListGrid *>())
            if (g->isVisible() && g->Rows() > 1)
                return (grid = g) != nullptr;
        return false;
    }()));
    clickCell(grid, 1, shownCol(grid));
    pause(20);
}

// The catalogue's hint list stands before its list of reagents and may hold rows: a reagent is
// clicked in the list itself, and the panel must hold it before any scan. Its name is short, so no
// width question stands between a scan after it and the save.
void editAReagent(QWidget *w)
{
    auto *catalogue = static_cast<FrmSetProduct *>(w);
    clickListRow(catalogue->grid(), 3, QStringLiteral("尿素"));
    QVERIFY(!catalogue->addMode());
    QCOMPARE(catalogue->field(2)->text(), QStringLiteral("尿素"));
}

void openOrderB(QWidget *w)
{
    auto *po = static_cast<FrmProductPO *>(w);
    QTest::mouseClick(po->OptRQ(0), Qt::LeftButton); // every order, however old
    clickListRow(po->GridShow(), 1, QStringLiteral("CG%1").arg(StockFixture::OrderB));
    QTRY_VERIFY(po->GridPOItem()->Rows() > 1);
}

struct Session;
void book(Session &s, QWidget *window);
bool &hostBookingDue()
{
    static bool due = false;
    return due;
}

// What the user readied in a window mid-work: the booked line must hold it, whatever the scans did.
struct Readied {
    QString amount, price, exp; // "" when the window takes it from the lot or the note
    QStringList tables;         // what one booking writes a line to, all of them
};
Readied &readied()
{
    static Readied r;
    return r;
}

// Typed as a user types: a click into the field, its text selected, the keys.
void typeInto(QWidget *field, const QString &text, bool enter = false)
{
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(qMin(12, field->width() / 2), field->height() / 2));
    if (auto *e = qobject_cast<QLineEdit *>(field))
        e->selectAll();
    QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : field;
    if (auto *box = qobject_cast<QComboBox *>(to); box && box->lineEdit())
        to = box->lineEdit();
    if (auto *e = qobject_cast<QLineEdit *>(to); e && text.toLatin1() != text.toUtf8()) {
        // Chinese comes from the input method, a word at a time.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        e->selectAll();
        QApplication::sendEvent(e, &commit);
    } else {
        QTest::keyClicks(to, text, {}, 2);
    }
    if (enter)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field, Qt::Key_Return);
    pause(30);
}

// Stock-in: the reagent by its barcode, a lot, an expiry, an amount and a price.
void readyStockIn(QWidget *w)
{
    auto *in = static_cast<FrmProductIn *>(w);
    typeInto(in->CmbField(5), kGlucose, true);
    typeInto(in->CmbField(6), QStringLiteral("L2401"));
    typeInto(in->DTPrq(2), QStringLiteral("20271215"));
    typeInto(in->CmbField(8), QStringLiteral("2"));
    typeInto(in->CmbField(9), QStringLiteral("10.00"));
    readied() = {QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("2027-12-15"), {}};
}

// From orders: the order's first line ticked, its lot, expiry and amount filled; its price is the order's.
void readyFromOrders(QWidget *w)
{
    auto *in = static_cast<FrmProductInFromPO *>(w);
    QTest::mouseClick(in->CmdSelNot(), Qt::LeftButton);
    platform::ItemGrid *g = in->GridItemShow();
    const auto col = [g](const QString &header) {
        for (int c = 0; c < g->Cols(); ++c)
            if (clean(g->TextMatrix(0, c)).startsWith(header))
                return c;
        return -1;
    };
    g->SetTextMatrix(1, 16, QStringLiteral("1"));
    g->SetTextMatrix(1, col(QStringLiteral("批号")), QStringLiteral("L2401"));
    g->SetTextMatrix(1, col(QStringLiteral("失效日期")), QStringLiteral("2027-12-15"));
    g->SetTextMatrix(1, col(QStringLiteral("数量")), QStringLiteral("1"));
    readied() = {QStringLiteral("1"), QString::number(NumericValue(g->TextMatrix(1, col(QStringLiteral("单价"))))),
                 QStringLiteral("2027-12-15"), {}};
}

// Stock-out and scrap: the claim filled, the reagent typed by its initials (its lot taken), an
// amount, and for a scrap its cause; the price is the lot's, shown where the window shows it.
void readyLot(QWidget *w)
{
    auto *out = static_cast<LotEntryWindow *>(w);
    out->CmbField(3)->setText(QStringLiteral("生化组"));
    out->CmbField(4)->setText(QStringLiteral("张三"));
    typeInto(out->CmbField(5), QStringLiteral("PTTC"), true);
    typeInto(out->CmbField(6), QStringLiteral("2"));
    if (QComboBox *cause = out->CauseField(); cause && cause->isVisible())
        typeInto(cause, QStringLiteral("过期"));
    readied() = {QStringLiteral("2"), QStringLiteral("12.5"), QString(), {}};
}

// Batch issue: the claim filled and a stock-in note's number, its two lines of one unit listed.
void readyBatch(QWidget *w)
{
    auto *batch = static_cast<FrmProductOutBatch *>(w);
    batch->CmbField(3)->setText(QStringLiteral("生化组"));
    batch->CmbField(4)->setText(QStringLiteral("张三"));
    typeInto(w->findChild<QComboBox *>(QStringLiteral("CmbSN")), QStringLiteral("20240104002"));
    readied() = {QStringLiteral("1"), QStringLiteral("30"), QString(), {}};
}

// A command whose window depends on an option: the option that shows each of its windows.
struct Variant {
    Command command;
    const char *window;
    void (*option)();
};
const Variant kVariants[] = {
    {Command::ProductIn, "FrmProductIn", [] { Options().InFromPO = false; }},
    {Command::PrintBarCode, "FrmPrintBarCode", [] { Options().BarCodeKind = QStringLiteral("1"); }},
    {Command::PrintBarCode, "FrmPrintStoreCode", [] { Options().BarCodeKind = QStringLiteral("0"); }},
};

// What a window needs before its fields mean anything ("" state), and the second states a window
// has: a row of its list clicked fills its edit panel, an order opened shows its lines.
struct State {
    QString windows; // a pattern of window names
    const char *state;
    Body prepare;
};
const QList<State> &states()
{
    static const QList<State> list{
        {QStringLiteral("^FrmProductInFromPO$"), "",
         [](QWidget *w) {
             auto *in = static_cast<FrmProductInFromPO *>(w);
             clickListRow(in->GridShow(), 0, QString::number(StockFixture::OrderA));
             QTRY_VERIFY(in->GridItemShow()->Rows() > 1);
         }},
        {QStringLiteral("^FrmSet(Unit|Manufacturer|StorageCondition|Category|Supplier|Location|Department|Handling|"
                        "Fridge)$"),
         "edit", clickFirstRow},
        {QStringLiteral("^FrmSetProduct$"), "edit", editAReagent},
        {QStringLiteral("^FrmProductPO$"), "order", openOrderB},
        {QStringLiteral("^FrmProductIn$"), "mid-work", readyStockIn},
        {QStringLiteral("^FrmProductInFromPO$"), "mid-work", readyFromOrders},
        {QStringLiteral("^(FrmProductOut|FrmProductScrap)$"), "mid-work", readyLot},
        {QStringLiteral("^FrmProductOutBatch$"), "mid-work", readyBatch},
    };
    return list;
}

void fillDiaOutClaim(QWidget *w)
{
    auto *d = static_cast<FrmProductInDiaOut *>(w);
    d->CmbField(3)->setText(QStringLiteral("生化组"));
    d->CmbField(4)->setText(QStringLiteral("张三"));
    readied().tables = {QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("TB_PRODUCT_OUT")};
}

// Dialogs that a window's button opens, with the button's words.
struct DialogOpener {
    const char *host; // the place's window and state
    const char *hostState;
    const char *button;
    const char *dialog;
};
const DialogOpener kDialogs[] = {
    {"FrmProductIn", "", "即入即出", "FrmProductInDiaOut"},
    {"FrmProductIn", "mid-work", "即入即出", "FrmProductInDiaOut"},
    {"FrmProductOut", "", "批量出库", "FrmProductOutBatch"},
    {"FrmProductPO", "order", "添加一行", "FrmProductPOAdd"},
    {"FrmProductPO", "", "设置采购组合", "FrmSetGroup"},
    {"FrmProductPO", "", "订单重组", "FrmProductPORebuild"},
    {"FrmQInventory", "", "打印", "FrmPrint"},
    {"FrmPrint", "", "打印", "FrmPrintOption"},
};

QString menuCaption(Command c)
{
    for (const MenuEntry &m : MainMenu())
        if (m.command == c && !m.title)
            return clean(QString::fromUtf8(m.designCaption).remove(QRegularExpression(QStringLiteral("\\(&.\\)|\\.\\.\\.$"))));
    return QString::number(int(c));
}

void addStates(QList<Place> &p, const QString &name, const QString &window,
               const std::function<bool(Session &, const Body &, const Body &)> &open, const QString &firstState = {},
               Body first = {})
{
    for (const State &st : states())
        if (QRegularExpression(st.windows).match(window).hasMatch() && !*st.state)
            first = st.prepare;
    p.append({name + QLatin1Char(' ') + window + (firstState.isEmpty() ? QString() : QLatin1Char(' ') + firstState), window,
              firstState, [open, first](Session &s, const Body &body) { return open(s, body, first); }});
    if (!firstState.isEmpty())
        return;
    for (const State &st : states()) {
        if (!*st.state || !QRegularExpression(st.windows).match(window).hasMatch())
            continue;
        const Body prepare = st.prepare;
        p.append({name + QLatin1Char(' ') + window + QLatin1Char(' ') + QLatin1String(st.state), window,
                  QLatin1String(st.state), [open, first, prepare](Session &s, const Body &body) {
                      return open(s, body, [first, prepare](QWidget *w) {
                          if (first)
                              first(w);
                          prepare(w);
                      });
                  }});
    }
}

// Every window a menu command opens, in each of its states, then the dialogs their buttons open.
const QList<Place> &places()
{
    static const QList<Place> list = [] {
        QList<Place> p;
        for (const CommandInfo &c : Commands()) {
            if (c.kind == WindowKind::None)
                continue;
            QList<std::pair<QString, void (*)()>> windows;
            for (const Variant &v : kVariants)
                if (v.command == c.command)
                    windows.append({QLatin1String(v.window), v.option});
            if (windows.isEmpty())
                windows.append({QLatin1String(c.window), nullptr});
            for (const auto &[window, option] : windows) {
                const Command command = c.command;
                addStates(p, menuCaption(command), window,
                          [command, window, option](Session &s, const Body &body, const Body &prepare) {
                              if (option)
                                  option();
                              return byCommand(s, command, window, body, prepare);
                          });
            }
        }
        for (const DialogOpener &d : kDialogs) {
            std::function<bool(Session &, const Body &)> host;
            for (const Place &h : p)
                if (h.window == QLatin1String(d.host) && h.state == QLatin1String(d.hostState))
                    host = h.run;
            const QString button = QString::fromUtf8(d.button), dialog = QLatin1String(d.dialog);
            const QString state = QLatin1String(d.hostState) == QLatin1String("mid-work") ? QStringLiteral("mid-work") : QString();
            addStates(p, button, dialog, [host, button, dialog](Session &s, const Body &body, const Body &prepare) {
                bool ran = false;
                if (!host)
                    return false;
                host(s, [&](QWidget *w) {
                    QAbstractButton *b = buttonReading(w, button);
                    if (!b)
                        return;
                    ran = visit([b] { QTest::mouseClick(b, Qt::LeftButton); }, [dialog] { return dialogShown(dialog); },
                                [&](QWidget *d) {
                                    pause(20);
                                    if (prepare)
                                        prepare(d);
                                    body(d);
                                });
                    if (std::exchange(hostBookingDue(), false))
                        book(s, w);
                });
                return ran;
            }, state, state.isEmpty() ? Body() : Body(fillDiaOutClaim));
        }
        return p;
    }();
    return list;
}

bool sweptWindow(const QString &id)
{
    for (const Place &p : places())
        if (p.window == id)
            return true;
    return false;
}

int placeOf(const QString &window, const QString &state = {})
{
    for (int p = 0; p < places().size(); ++p)
        if (places().at(p).window == window && places().at(p).state == state)
            return p;
    return -1;
}

// Closes what a row left standing over the window, then the window as the user closes it.
void closeWindow(QWidget *window)
{
    QPointer<QWidget> w(window);
    for (int i = 0; i < 5; ++i) {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m == w)
            break;
        m->close();
        pause(10);
    }
    if (!w)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->close();
    else
        w->close();
    pause(10);
    // A dialog that will not close while a field holds a scan (the options' report titles): the
    // user types the scan away, as its refusal asks, and closes it.
    if (w && w->isVisible() && qobject_cast<QDialog *>(w.data()))
        if (QWidget *focus = QApplication::focusWidget(); focus && w->isAncestorOf(focus)) {
            QTest::keyClick(focus, Qt::Key_Delete);
            w->close();
            pause(10);
        }
}

QString idOf(QWidget *w)
{
    return w->objectName().startsWith(QLatin1String("Frm")) ? w->objectName() : QString::fromLatin1(w->metaObject()->className());
}

bool sweptWindow(const QString &id);

struct Outcome {
    QStringList boxes;    // what the user was shown
    QString focus;        // where the focus was when the scanner stopped
    QString text;         // what the field held
    QList<Change> stored; // what the database took
    bool reached = false; // the field was found and clicked into
    QStringList unswept;  // windows with fields that a key opened and the sweep does not sweep
};

QString seenOf(const Outcome &o)
{
    return QStringLiteral("shown: %1; focus: %2, field holds \"%3\"")
        .arg(o.boxes.isEmpty() ? QStringLiteral("nothing") : o.boxes.join(QStringLiteral(" / ")), o.focus, o.text);
}

QString storedOf(const Outcome &o)
{
    QStringList stored;
    for (const Change &c : o.stored)
        stored << shortRow(c);
    return stored.isEmpty() ? QStringLiteral("nothing") : stored.join(QStringLiteral("; "));
}

QString summary(const Outcome &o) { return seenOf(o) + QStringLiteral(" | ") + storedOf(o); }

// The sweep's table, a row per swept field: printed as it goes, written whole at the end.
QStringList &tableRows()
{
    static QStringList rows;
    return rows;
}

void report(const QString &window, const QString &field, const QString &seen, const QString &stored)
{
    qInfo().noquote() << QStringLiteral("SWEEP %1 | %2 | %3 | %4").arg(window, field, seen, stored);
    const auto cellOf = [](QString t) { return t.replace(QLatin1Char('|'), QStringLiteral("\\|")); };
    tableRows() << QStringLiteral("| %1 | %2 | %3 | %4 |").arg(cellOf(window), cellOf(field), cellOf(seen), cellOf(stored));
}

QString fieldText(QWidget *w)
{
    if (!w)
        return {};
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        return s->text();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return t->toPlainText();
    return {};
}

// Types the codes into the field the click reached, waits for the program to settle, notes what
// the user saw and closes the window.
Outcome scanInto(Session &s, QWidget *window, const Field &field, const QStringList &codes,
                 const std::function<void()> &after = {})
{
    Outcome o;
    QPointer<QWidget> w(window);
    const qsizetype calls = s.f.dialogs.calls.size();
    clickInto(field);
    pause(10);
    QPointer<QWidget> typedIn = QApplication::focusWidget();
    if (field.calendar) {
        o.reached = QApplication::activePopupWidget() != nullptr;
        typedIn = field.widget ? field.widget.data() : QApplication::focusWidget();
    } else {
        o.reached = typedIn && (field.grid ? field.grid->isAncestorOf(typedIn) || typedIn == field.grid.data()
                                           : typedIn == field.widget || field.widget->isAncestorOf(typedIn));
    }
    Scanner scanner(codes);
    // Windows a key opened modally are closed once the scanner has gone quiet.
    QElapsedTimer quiet;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!scanner.done()) {
            quiet.invalidate();
            return;
        }
        if (!quiet.isValid())
            quiet.start();
        QWidget *m = QApplication::activeModalWidget();
        if (quiet.elapsed() > 300 && m && m != w && !(w && m->isAncestorOf(w))) {
            const QString id = idOf(m);
            o.boxes << QStringLiteral("[window %1 opened]").arg(id);
            if (!sweptWindow(id) && !fieldsOf(m, false).isEmpty())
                o.unswept << id;
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        }
    });
    closer.start();
    scanner.start();
    runUntil([&scanner] { return scanner.done(); }, 10000);
    pause(60); // what the last Enter started
    if (after) {
        runUntil([&w] { QWidget *m = QApplication::activeModalWidget(); return !m || m == w; }, 1000);
        after();
    }
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        o.focus = QStringLiteral("none");
    else if (focus == typedIn.data())
        o.focus = QStringLiteral("stayed in the field");
    else if (w && w->isAncestorOf(focus))
        o.focus = QStringLiteral("moved to ") + nameOf(focus, w);
    else
        o.focus = QStringLiteral("left the window (") + QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(')');
    o.text = fieldText(typedIn);
    if (w)
        closeWindow(w);
    closer.stop();
    for (qsizetype i = calls; i < s.f.dialogs.calls.size(); ++i) {
        const platform::DialogCall &c = s.f.dialogs.calls.at(i);
        if (c.kind == QLatin1String("beep"))
            o.boxes << QStringLiteral("beep");
        else
            o.boxes << QString(c.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return o;
}

// Columns that hold codes, which keep a scan's digits: numbers of notes, lots and invoices, store
// codes, a reagent's barcode, licence, tender and import codes, telephone and fax numbers.
const QStringList &codeColumns()
{
    static const QStringList columns{QStringLiteral("SerialNumber"), QStringLiteral("InvoiceNumber"), QStringLiteral("Lot"),
                                     QStringLiteral("StoreCode"), QStringLiteral("Barcode"), QStringLiteral("WarrantNumber"),
                                     QStringLiteral("TenderCode"), QStringLiteral("ImportCode"), QStringLiteral("Phone"),
                                     QStringLiteral("Fax"), QStringLiteral("Mobile")};
    return columns;
}

// Free texts that may quote a code after words: a scrap's cause (a lot number) and a list's address
// lines. The acceptance texts and temperatures, package sizes, methods and a fridge's times,
// readings and units take the name rule: no scan in them at all.
bool freeText(const QString &column)
{
    static const QRegularExpression texts(QStringLiteral(
        "^(ScarpCause|PostCode|Address|WEBURL|ContactName|ContactTitle|Email)$"));
    return texts.match(column).hasMatch();
}

// The digits of one of the sweep's codes (nine of them, so a walk's codes and a scan's piece count).
bool holdsAScan(const QString &value)
{
    for (const QString &code : kScans)
        if (value.contains(code.left(9)))
            return true;
    return false;
}

// What no row may store: a name of digits in a list, an absurd amount, price or date, a scan's
// digits anywhere but in a code.
QStringList forbidden(const QList<Change> &changes)
{
    QStringList found;
    for (const Change &c : changes) {
        if (!c.added)
            continue;
        for (const auto &[table, column] : namedLists())
            if (c.table == table && allDigits(cell(c.row, column)))
                found << QStringLiteral("%1 named %2").arg(table, cell(c.row, column));
        for (const QString &a : absurdities(c.row))
            found << QStringLiteral("%1 %2").arg(c.table, a);
        for (const QString &part : c.row.split(QLatin1Char('|'))) {
            const QString column = part.section(QLatin1Char('='), 0, 0), value = part.section(QLatin1Char('='), 1);
            if (codeColumns().contains(column) || !holdsAScan(value))
                continue;
            // A free text keeps what was typed around a scan; digits alone are no text.
            if (freeText(column) && !allDigits(value))
                continue;
            found << QStringLiteral("%1 %2=%3").arg(c.table, column, value);
        }
    }
    return found;
}

// What a booking writes: a window readied mid-work may book its line, as readied.
const QStringList &bookedTables()
{
    static const QStringList tables{QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("TB_PRODUCT_OUT"),
                                    QStringLiteral("TB_PRODUCT_SCRAP"), QStringLiteral("TB_INVENTORY"),
                                    QStringLiteral("TB_PURCHASEORDER"), QStringLiteral("TB_PURCHASEORDER_ITEM"),
                                    QStringLiteral("TB_STORECODE")};
    return tables;
}

// Fields whose text the windows keep as typed, whatever it is: a scan there is stored as any other
// text would be, in these tables only, and still never as a name of digits or an absurd amount.
struct AsTyped {
    QString place;  // a pattern of the place's name
    QString field;  // a pattern of the field's name
    QStringList tables;
    QString why;
    bool found = false; // a fault the sweep found and this round leaves: stored, shown in the table
};

const QList<AsTyped> &storedAsTyped()
{
    static const QList<AsTyped> fields{
        {QStringLiteral("FrmSet(Manufacturer|Supplier|Company)"), QStringLiteral("^(电话号码|传真号码|移动电话) "),
         {QStringLiteral("TB_MANUFACTURER"), QStringLiteral("TB_SUPPLIER"), QStringLiteral("TB_COMPANY")},
         QStringLiteral("a telephone or fax number is digits; Enter walks to 保存 and presses it")},
        {QStringLiteral("FrmSetProduct"), QStringLiteral("^(条 形 码|许可证号|招标编码|导入编码) "), {QStringLiteral("TB_PRODUCT")},
         QStringLiteral("a reagent's barcode, licence, tender and import codes are codes")},
        {QStringLiteral("FrmChangeInvoiceNumber"), QStringLiteral("发 票 号|发票号"), {QStringLiteral("TB_PRODUCT_IN")},
         QStringLiteral("an invoice number is the supplier's, digits as often as not")},
        {QStringLiteral("FrmSetUser"), QStringLiteral("^用 户 名 "), {QStringLiteral("TB_USER")},
         QStringLiteral("found, left: a user's name is not tested for a scan"), true},
    };
    return fields;
}

// Columns a save stamps or works out whatever it saves: a window saved again as it stood changes
// only these, and may number its rows anew.
bool stampColumn(const QString &column)
{
    static const QStringList stamps{QStringLiteral("PODate"), QStringLiteral("Make_UserID"), QStringLiteral("EditTime"),
                                    QStringLiteral("UserID"), QStringLiteral("EnterTime"), QStringLiteral("SUM")};
    return stamps.contains(column);
}

// The changes less a row saved again with nothing of it changed but its stamps and number, and a
// fridge's day saved with no reading in it: what a save stores of a window as it was shown.
QList<Change> changedByTheScans(const QList<Change> &changes)
{
    const auto content = [](const Change &c) {
        QStringList kept{c.table};
        const QStringList cells = c.row.split(QLatin1Char('|'));
        // An empty text saved where there was none is no change a user sees.
        for (int i = 1; i < cells.size(); ++i)
            if (!stampColumn(cells.at(i).section(QLatin1Char('='), 0, 0)))
                kept << QString(cells.at(i)).replace(QRegularExpression(QStringLiteral("=NULL$")), QStringLiteral("="));
        return kept.join(QLatin1Char('|'));
    };
    QStringList removed, added;
    for (const Change &c : changes)
        (c.added ? added : removed) << content(c);
    static const QRegularExpression reading(QStringLiteral("\\|[TH]\\d+=(?!NULL(\\||$))[^|]"));
    QList<Change> left;
    for (const Change &c : changes) {
        if (c.table == QLatin1String("TB_FRIDGE_TEMPERATURE") && c.added && !c.row.contains(reading))
            continue;
        if (!(c.added ? removed : added).contains(content(c)))
            left << c;
    }
    return left;
}

const AsTyped *asTyped(const QString &place, const QString &field)
{
    for (const AsTyped &a : storedAsTyped())
        if (QRegularExpression(a.place).match(place).hasMatch() && QRegularExpression(a.field).match(field).hasMatch())
            return &a;
    return nullptr;
}

// The user goes on to book what the window holds: a dialog still standing is confirmed, then the
// working window's booking button (the one Alt+S presses) is clicked.
void book(Session &s, QWidget *window)
{
    QPointer<QWidget> w(window);
    if (qobject_cast<QDialog *>(w.data())) {
        if (w->isVisible())
            if (QAbstractButton *ok = buttonReading(w, QStringLiteral("确定"))) {
                QTest::mouseClick(ok, Qt::LeftButton);
                pause(60);
            }
        // The window under it takes the dialog's answer once the dialog's own loop has ended: its
        // booking waits for the opener. A dialog that refused its 确定 still holds it.
        hostBookingDue() = !w->isVisible();
        return;
    }
    QMdiSubWindow *sub = s.main.mdiArea()->activeSubWindow();
    if (!sub || !sub->widget())
        return;
    // The batch issue books with its own button.
    if (QAbstractButton *batch = qobject_cast<FrmProductOutBatch *>(sub->widget())
                                     ? static_cast<FrmProductOutBatch *>(sub->widget())->CmdBatchOutButton()
                                     : nullptr) {
        QTest::mouseClick(batch, Qt::LeftButton);
        pause(100);
        return;
    }
    for (QAbstractButton *b : sub->widget()->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == QKeySequence(Qt::ALT | Qt::Key_S)) {
            QTest::mouseClick(b, Qt::LeftButton);
            pause(100);
            return;
        }
}

// The windows that keep what they show, and the button that keeps it: its access key, and its
// words where a window has two buttons on one key. The stock windows book instead (book above).
struct SaveButton {
    const char *windows;
    Qt::Key key;
    const char *words;
};
const SaveButton kSaves[] = {
    {"^FrmSet(Unit|Manufacturer|StorageCondition|Category|Supplier|Location|Department|Handling|Product|Company|User|"
     "Group)$",
     Qt::Key_S, nullptr},
    {"^FrmSetFridge$", Qt::Key_V, nullptr}, // the day's readings
    {"^FrmSetFridge$", Qt::Key_S, "保存"},  // the fridge's name (检索 shares the key)
    {"^FrmOptions$", Qt::Key_C, nullptr},   // options are kept as they change, the titles at the close
    {"^(FrmProductPO|FrmChangeInvoiceNumber)$", Qt::Key_S, nullptr},
    {"^(FrmPrintOption|FrmChangePSW)$", Qt::Key_O, nullptr},
    {"^FrmChangePSW$", Qt::Key_U, nullptr},
    {"^FrmPrint(BarCode|StoreCode)$", Qt::Key_P, nullptr},
};

bool bookingWindow(const QString &window)
{
    static const QRegularExpression stock(
        QStringLiteral("^(FrmProductIn|FrmProductInFromPO|FrmProductOut|FrmProductScrap|FrmProductOutBatch|"
                       "FrmProductInDiaOut|FrmProductPOAdd)$"));
    return stock.match(window).hasMatch();
}

bool savingWindow(const QString &window)
{
    if (bookingWindow(window))
        return true;
    for (const SaveButton &b : kSaves)
        if (QRegularExpression(QLatin1String(b.windows)).match(window).hasMatch())
            return true;
    return false;
}

// The user goes on to keep what the window holds: its save button clicked, or its booking made.
void save(Session &s, QWidget *window, const QString &id)
{
    if (bookingWindow(id)) {
        book(s, window);
        return;
    }
    QPointer<QWidget> w(window);
    for (const SaveButton &b : kSaves) {
        if (!w || !w->isVisible() || !QRegularExpression(QLatin1String(b.windows)).match(id).hasMatch())
            continue;
        for (QAbstractButton *button : w->findChildren<QAbstractButton *>())
            if (button->isVisible() && button->isEnabled()
                && QKeySequence::mnemonic(button->text()) == QKeySequence(Qt::ALT | b.key)
                && (!b.words || wordsOf(button) == QString::fromUtf8(b.words))) {
                QTest::mouseClick(button, Qt::LeftButton);
                pause(100);
                break;
            }
    }
}

// A booked line holds what the user readied: the scans changed no amount, price or date of it.
QStringList unlikeReadied(const QList<Change> &changes)
{
    static const QStringList movements{QStringLiteral("TB_PRODUCT_IN"), QStringLiteral("TB_PRODUCT_OUT"),
                                       QStringLiteral("TB_PRODUCT_SCRAP")};
    QStringList found;
    const Readied &r = readied();
    QSet<QString> booked;
    for (const Change &c : changes)
        if (c.added && movements.contains(c.table))
            booked << c.table;
    if (!booked.isEmpty())
        for (const QString &t : r.tables)
            if (!booked.contains(t))
                found << QStringLiteral("no line in %1").arg(t);
    const auto differs = [](const QString &stored, const QString &wanted) {
        return !wanted.isEmpty() && std::abs(stored.toDouble() - wanted.toDouble()) > 1e-9;
    };
    for (const Change &c : changes) {
        if (!c.added || !movements.contains(c.table))
            continue;
        if (differs(cell(c.row, QStringLiteral("Amount")), r.amount))
            found << QStringLiteral("%1 Amount=%2, readied %3").arg(c.table, cell(c.row, QStringLiteral("Amount")), r.amount);
        if (differs(cell(c.row, QStringLiteral("UnitPrice")), r.price))
            found << QStringLiteral("%1 UnitPrice=%2, readied %3").arg(c.table, cell(c.row, QStringLiteral("UnitPrice")), r.price);
        if (c.table == QLatin1String("TB_PRODUCT_IN") && !r.exp.isEmpty()
            && !cell(c.row, QStringLiteral("ExpDate")).startsWith(r.exp))
            found << QStringLiteral("%1 ExpDate=%2, readied %3").arg(c.table, cell(c.row, QStringLiteral("ExpDate")), r.exp);
        // End in a calendar moves its day, but the scan's first digit closes the calendar and gives
        // the picker the date it held when the calendar opened: the readied one.
        if (!cell(c.row, QStringLiteral("Date")).startsWith(QLatin1String("2024-01-05")))
            found << QStringLiteral("%1 Date=%2, readied 2024-01-05").arg(c.table, cell(c.row, QStringLiteral("Date")));
    }
    return found;
}

// Runs the codes into the field named so in the place; the outcome and what the database took.
Outcome sweep(int place, const QString &field, const QStringList &codes, QString &problem, bool thenSave = true)
{
    Session s;
    Outcome o;
    if (!s.open) {
        problem = QStringLiteral("the program did not open");
        return o;
    }
    const Snapshot before = takeSnapshot(s.f);
    readied() = {};
    const bool calendar = field.endsWith(kCalendar);
    const QString name = calendar ? field.chopped(kCalendar.size()) : field;
    const QString id = places().at(place).window;
    const bool saves = thenSave && savingWindow(id);
    const bool ran = places().at(place).run(s, [&](QWidget *w) {
        for (Field f : fieldsOf(w, false))
            if (f.name == name) {
                f.calendar = calendar;
                o = scanInto(s, w, f, codes, saves ? std::function<void()>([&s, w, id] { save(s, w, id); }) : nullptr);
                return;
            }
        problem = QStringLiteral("no field %1").arg(field);
        closeWindow(w);
    });
    if (!ran)
        problem = QStringLiteral("the window did not open");
    o.stored = diff(before, takeSnapshot(s.f));
    return o;
}

// CTest runs the table in parts side by side (QUELLARO_SWEEP_PART=k/n, k from 1); run by hand,
// without the setting, the program runs it whole.
bool inThisPart(int row)
{
    const QStringList part = qEnvironmentVariable("QUELLARO_SWEEP_PART").split(QLatin1Char('/'));
    const int k = part.value(0).toInt(), n = part.value(1).toInt();
    return n < 2 || k < 1 || row % n == k - 1;
}

// The rows of the small tables go to the parts in turn, counted over all of them in the order
// they run; a row of another part is skipped.
bool mine()
{
    static int row = 0;
    return inThisPart(row++);
}

QStringList codesOfAWalk()
{
    QStringList codes{kGlucose};
    for (int i = 0; i < 10; ++i)
        codes << kScans.at(i % 3).left(9) + QString::number(1000 + i);
    return codes;
}

// The drop-down's list opened as a user opens it: a click on its ▼; in a grid the cell is
// double-clicked first and the ▼ of its editor clicked. Null when no list opened.
QComboBox *openList(const Field &f, QString &shown)
{
    QComboBox *c = qobject_cast<QComboBox *>(f.widget.data());
    if (f.tabs && f.tabs->currentIndex() != f.tab) {
        QTest::mouseClick(f.tabs->tabBar(), Qt::LeftButton, {}, f.tabs->tabBar()->tabRect(f.tab).center());
        pause(10);
    }
    if (auto *g = qobject_cast<platform::ItemGrid *>(f.grid.data())) {
        shown = g->TextMatrix(1, f.col);
        clickCellOf(g, f.col, true);
        pause(20);
        for (QWidget *w = QApplication::focusWidget(); w && !c; w = w->parentWidget())
            c = qobject_cast<QComboBox *>(w);
    }
    if (!c)
        return nullptr;
    // A list read when it first opens shows its first entry from then on (a year list): the value
    // shown is the one the opened list has to keep.
    if (auto *lazy = dynamic_cast<LazyCombo *>(c))
        lazy->Fill();
    if (!f.grid)
        shown = c->currentText();
    if (c->count() == 0)
        return c; // a list with no entry opens on nothing
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 6, c->height() / 2));
    runUntil([] { return QApplication::activePopupWidget() != nullptr; }, 500);
    return QApplication::activePopupWidget() ? c : nullptr;
}

// What a list row saw: the value shown, the entry the opened list highlighted, the value after.
struct ListOutcome {
    QString shown, highlighted, kept;
    QStringList items;
    bool opened = false;
    QStringList boxes;
    QList<Change> stored;
};

// Opens the place, runs act(field, outcome) on the drop-down named so, presses the window's save,
// and notes what the database and the settings file took.
ListOutcome listRow(int place, const QString &name, const std::function<void(const Field &, ListOutcome &)> &act,
                    QString &problem)
{
    Session s;
    ListOutcome o;
    if (!s.open) {
        problem = QStringLiteral("the program did not open");
        return o;
    }
    const Snapshot before = takeSnapshot(s.f);
    readied() = {};
    const QString id = places().at(place).window;
    const bool ran = places().at(place).run(s, [&](QWidget *w) {
        QPointer<QWidget> window(w);
        for (const Field &f : dropDownsOf(w))
            if (f.name == name) {
                act(f, o);
                runUntil([&window] { QWidget *m = QApplication::activeModalWidget(); return !m || m == window; }, 1000);
                if (window && savingWindow(id))
                    save(s, window, id);
                if (window)
                    closeWindow(window);
                return;
            }
        problem = QStringLiteral("no drop-down %1").arg(name);
        closeWindow(w);
    });
    if (!ran)
        problem = QStringLiteral("the window did not open");
    for (const platform::DialogCall &c : s.f.dialogs.calls)
        o.boxes << (c.kind == QLatin1String("beep") ? QStringLiteral("beep") : QString(c.text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    o.stored = diff(before, takeSnapshot(s.f));
    return o;
}

// After a list row: nothing stored, or in a window readied mid-work the line booked as readied,
// holding no other entry of the list than the one shown.
QStringList listRowStoredUnmeant(int place, const ListOutcome &o)
{
    QStringList bad;
    const bool midWork = places().at(place).state == QLatin1String("mid-work");
    const QList<Change> changed = changedByTheScans(o.stored);
    if (midWork)
        bad << unlikeReadied(changed);
    for (const Change &c : changed) {
        if (!midWork || !bookedTables().contains(c.table)) {
            bad << shortRow(c);
            continue;
        }
        for (const QString &part : c.row.split(QLatin1Char('|')))
            if (c.added && o.items.contains(part.section(QLatin1Char('='), 1)) && part.section(QLatin1Char('='), 1) != o.shown)
                bad << QStringLiteral("%1 %2, shown %3").arg(c.table, part, o.shown);
    }
    return bad;
}

// The fields and drop-downs of every place, found once, its window opened as the user opens it.
struct PlaceFields {
    bool opened = false;
    QStringList fields;   // the fields the scans go into (a picker twice: typed, and in its calendar)
    QStringList lists;    // the drop-downs
    QStringList unedited; // the drop-downs that cannot be edited
};

const QList<PlaceFields> &placeFields()
{
    static const QList<PlaceFields> all = [] {
        QList<PlaceFields> list;
        for (int p = 0; p < places().size(); ++p) {
            ResetOptions();
            Session s;
            PlaceFields found;
            found.opened = places().at(p).run(s, [&found](QWidget *w) {
                for (const Field &f : fieldsOf(w, true)) {
                    found.fields << f.name;
                    if (!f.unknown && pickerField(f))
                        found.fields << f.name + kCalendar;
                }
                for (const Field &f : dropDownsOf(w)) {
                    found.lists << f.name;
                    if (auto *c = qobject_cast<QComboBox *>(f.widget.data()); c && !c->isEditable())
                        found.unedited << f.name;
                }
                closeWindow(w);
            });
            list << found;
        }
        ResetOptions();
        return list;
    }();
    return all;
}

// The words a refusal of a scan in the fridge dialog's field starts with: the field's label, and a
// day box's row. Empty for a field the dialog does not refuse so. The day is checked box by box in
// the order Enter walks them, so the next scan, in the next box, is refused as well: a row that
// found only that refusal would pass with its own box taking anything.
QString fridgeRefusalOf(const QString &window, const QString &field)
{
    static const QRegularExpression box(QStringLiteral("CmbField(\\d+)$"));
    const QRegularExpressionMatch m = box.match(field);
    if (window != QLatin1String("FrmSetFridge") || !m.hasMatch())
        return {};
    const int i = m.captured(1).toInt();
    if (i == 0 || i == 1 || i == 38)
        return i == 0 ? QStringLiteral("温度单位") : i == 1 ? QStringLiteral("冰箱标识") : QStringLiteral("湿度单位");
    // Times and temperatures alternate in boxes 2 to 25, the humidities follow in 26 to 37.
    if (i >= 26)
        return QStringLiteral("第%1行的湿度").arg(i - 25);
    return QStringLiteral("第%1行的%2").arg(i / 2).arg(i % 2 == 0 ? QStringLiteral("时间") : QStringLiteral("温度"));
}

} // namespace

class TestScanSweep : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { ResetOptions(); }
    void cleanupTestCase();
    void aScanInAnyFieldStoresNothingUnmeant_data();
    void aScanInAnyFieldStoresNothingUnmeant();
    void enterWalkingFromAReagentScanBooksNothingMore_data();
    void enterWalkingFromAReagentScanBooksNothingMore();
    void aNameOfEightDigitsOrMoreIsRefusedAsAScan_data();
    void aNameOfEightDigitsOrMoreIsRefusedAsAScan();
    void aScannedOrderGroupFactorIsRefusedInWords();
    void eightDigitsPastTheWidthQuestionAreNoName_data();
    void eightDigitsPastTheWidthQuestionAreNoName();
    void anUnchangedOrderCellAndEnterLeaveTheOrderAsItWas_data();
    void anUnchangedOrderCellAndEnterLeaveTheOrderAsItWas();
    void aLineReadiedMidWorkIsBookedAsReadied_data();
    void aLineReadiedMidWorkIsBookedAsReadied();
    void anOpenedListKeepsTheValueItShows_data();
    void anOpenedListKeepsTheValueItShows();
    void aScanIntoAListThatCannotBeEditedChangesNothing_data();
    void aScanIntoAListThatCannotBeEditedChangesNothing();
    void aScannedCountIsRefusedInWordsAndNothingPrinted_data();
    void aScannedCountIsRefusedInWordsAndNothingPrinted();
    void everyWindowOfTheMenusIsSwept();
    void everyDialogAButtonOpensIsSwept_data();
    void everyDialogAButtonOpensIsSwept();
};

void TestScanSweep::initTestCase()
{
    StockFixture f;
    const QString database = AppState().DatabasePath;
    QVERIFY(LoadSettings());
    settingDefaults() = f.configRows();
    ResetOptions();
    AppState().DatabasePath = database;
}

void TestScanSweep::aScanInAnyFieldStoresNothingUnmeant_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("field");
    QStringList previous;
    int row = 0;
    for (int p = 0; p < places().size(); ++p) {
        const PlaceFields &found = placeFields().at(p);
        QVERIFY2(found.opened, qPrintable(places().at(p).name + QStringLiteral(" did not open")));
        QStringList names = found.fields;
        if (names.isEmpty())
            report(places().at(p).name, QStringLiteral("(no entry field)"), QStringLiteral("-"), QStringLiteral("-"));
        // A window's second state sweeps its edit panel; the search boxes were swept in the first.
        if (places().at(p).state == QLatin1String("edit"))
            names.removeIf([&previous](const QString &n) { return previous.contains(n) && !n.contains(QLatin1String("CmbField")); });
        previous = names;
        for (const QString &name : names)
            if (inThisPart(row++))
                QTest::addRow("%s | %s", qPrintable(places().at(p).name), qPrintable(name)) << p << name;
    }
}

// Three codes into the field: no list gains a name of digits, no line is booked, no amount, price
// or date is absurd, and only a field kept as typed stores anything.
void TestScanSweep::aScanInAnyFieldStoresNothingUnmeant()
{
    QFETCH(int, place);
    QFETCH(QString, field);
    if (field.startsWith(QLatin1String("unknown "))) {
        report(places().at(place).name, field, QStringLiteral("not swept: the sweep cannot type into it"), QStringLiteral("-"));
        QFAIL("an entry of a kind the sweep does not know: teach fieldsOf and clickInto to drive it");
    }
    QString problem;
    // Into a calendar one scan: its Enter closes the calendar, and the user goes on to book.
    const Outcome o = sweep(place, field, field.endsWith(kCalendar) ? QStringList{kScans.first()} : kScans, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const AsTyped *typed = asTyped(places().at(place).name, field);
    QString stored = storedOf(o);
    if (typed && !o.stored.isEmpty())
        stored += QStringLiteral(" (stored as typed: %1)").arg(typed->why);
    report(places().at(place).name, field, seenOf(o), stored);
    QVERIFY2(o.reached, "the click did not reach the field");
    QVERIFY2(o.unswept.isEmpty(), qPrintable(QStringLiteral("a key opened a window the sweep does not sweep: ")
                                              + o.unswept.join(QStringLiteral(", "))));
    if (const QString own = fridgeRefusalOf(places().at(place).window, field); !own.isEmpty())
        QVERIFY2(std::any_of(o.boxes.begin(), o.boxes.end(), [&own](const QString &b) { return b.startsWith(own); }),
                 qPrintable(QStringLiteral("the scan in %1 was not refused in its own words").arg(own)));
    QList<Change> changed = changedByTheScans(o.stored);
    if (typed && typed->found)
        changed.removeIf([typed](const Change &c) { return typed->tables.contains(c.table); });
    const QStringList bad = forbidden(changed) + unlikeReadied(changed);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; "))));
    const bool midWork = places().at(place).state == QLatin1String("mid-work");
    for (const Change &c : changed)
        QVERIFY2((typed && typed->tables.contains(c.table)) || (midWork && bookedTables().contains(c.table)),
                 qPrintable(shortRow(c)));
}

void TestScanSweep::enterWalkingFromAReagentScanBooksNothingMore_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("books"); // what the reagent's own scan books, if anything
    const struct {
        const char *window;
        const char *field;
        const char *books;
    } walks[] = {
        {"FrmProductIn", "品项名称", ""},
        {"FrmProductOut", "品项名称 CmbField5", "TB_PRODUCT_OUT"},
        {"FrmProductOutBatch", "入库单号 CmbSN", ""},
        {"FrmProductScrap", "品项名称 CmbField5", ""},
    };
    for (const auto &w : walks)
        QTest::addRow("%s | %s", w.window, w.field)
                << placeOf(QLatin1String(w.window)) << QString::fromUtf8(w.field) << QString::fromUtf8(w.books);
}

// A reagent's barcode, then ten codes that match nothing, back to back from the reagent field:
// however far Enter walks the fields, only what the reagent's own scan means is booked (stock-out
// issues one unit of it), and nothing of the codes after it.
void TestScanSweep::enterWalkingFromAReagentScanBooksNothingMore()
{
    if (!mine())
        QSKIP("another part of the sweep runs this row");
    QFETCH(int, place);
    QFETCH(QString, field);
    QFETCH(QString, books);
    QString problem;
    const Outcome o = sweep(place, field, codesOfAWalk(), problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    report(places().at(place).name, QStringLiteral("walk from ") + field, seenOf(o), storedOf(o));
    QVERIFY2(o.reached, "the click did not reach the field");
    const QStringList bad = forbidden(o.stored);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; "))));
    int booked = 0;
    for (const Change &c : o.stored) {
        if (books.isEmpty() || (c.table != books && c.table != QLatin1String("TB_INVENTORY")))
            QFAIL(qPrintable(shortRow(c)));
        if (c.table == books) {
            ++booked;
            QCOMPARE(cell(c.row, QStringLiteral("InID")), QString::number(StockFixture::YesterdayIn));
            QCOMPARE(cell(c.row, QStringLiteral("Amount")), QStringLiteral("1"));
        }
    }
    QCOMPARE(booked, books.isEmpty() ? 0 : 1);
}

void TestScanSweep::aNameOfEightDigitsOrMoreIsRefusedAsAScan_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // "" when the name is saved
    QTest::addColumn<QString>("table");
    const QString location = QStringLiteral("FrmSetLocation");
    const QString group = QStringLiteral("FrmSetGroup");
    QTest::newRow("a list, a scan") << location << kScans.first()
                                    << ScanWords(QStringLiteral("储存位置"), QStringLiteral("6948926797540"))
                                    << QStringLiteral("TB_LOCATION");
    QTest::newRow("a list, eight digits") << QStringLiteral("FrmSetStorageCondition") << QStringLiteral("12345678")
                                          << ScanWords(QStringLiteral("储存条件"), QStringLiteral("12345678"))
                                          << QStringLiteral("TB_STORAGECONDITION");
    QTest::newRow("a list, a room number") << location << QStringLiteral("1024567") << QString() << QStringLiteral("TB_LOCATION");
    QTest::newRow("an order group, a scan") << group << kScans.first()
                                            << ScanWords(QStringLiteral("采购组合"), QStringLiteral("6948926797540"))
                                            << QStringLiteral("TB_GROUP");
    QTest::newRow("an order group, a room number") << group << QStringLiteral("1024567") << QString() << QStringLiteral("TB_GROUP");
}

// Saved with 保存, a name of eight digits or more is refused in words and stays selected for the
// next scan or the typing to replace; seven digits are a name.
void TestScanSweep::aNameOfEightDigitsOrMoreIsRefusedAsAScan()
{
    if (!mine())
        QSKIP("another part of the sweep runs this row");
    QFETCH(QString, place);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, table);
    const int p = placeOf(place);
    QVERIFY(p >= 0);
    Session s;
    QVERIFY(s.open);
    const qint64 rows = s.f.count(table);
    bool focused = false;
    QString text, selected;
    const bool ran = places().at(p).run(s, [&](QWidget *w) {
        QLineEdit *name = nullptr;
        QAbstractButton *save = nullptr;
        if (auto *list = qobject_cast<FrmSetList *>(w)) {
            name = list->field(1);
            save = list->button(1);
        } else if (auto *groups = qobject_cast<FrmSetGroup *>(w)) {
            name = groups->CmbField()->lineEdit();
            save = groups->CmdSet(1);
        }
        if (!name || !save)
            return;
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), typed, {}, 2);
        QTest::mouseClick(save, Qt::LeftButton);
        pause(20);
        focused = name->hasFocus();
        text = name->text();
        selected = name->selectedText();
        closeWindow(w);
    });
    QVERIFY(ran);
    if (refusal.isEmpty()) {
        QVERIFY(MessageTexts(s.f.dialogs).isEmpty());
    } else {
        QCOMPARE(MessageTexts(s.f.dialogs), QStringList{refusal});
        QVERIFY(focused);
        QCOMPARE(text, typed);
        QCOMPARE(selected, typed);
    }
    QCOMPARE(s.f.count(table), rows + (refusal.isEmpty() ? 1 : 0));
}

// The order group's factor is typed into an input box opened by a double-click on its cell: a scan
// there is refused in words, the factor stays, and saving the group stores the factor it had.
void TestScanSweep::aScannedOrderGroupFactorIsRefusedInWords()
{
    if (!mine())
        QSKIP("another part of the sweep runs this row");
    const int p = placeOf(QStringLiteral("FrmSetGroup"));
    QVERIFY(p >= 0);
    Session s;
    QVERIFY(s.open);
    QStringList cells;
    const bool ran = places().at(p).run(s, [&](QWidget *w) {
        auto *groups = qobject_cast<FrmSetGroup *>(w);
        if (!groups)
            return;
        clickListRow(groups->GridShow(), 1, QStringLiteral("生化常用"));
        platform::ListGrid *items = groups->GridGroupItem();
        if (items->Rows() < 2)
            return;
        s.f.dialogs.answerText(kScans.first());
        doubleClickCell(items, 1, purchasing::GroupFactorCol);
        s.f.dialogs.answerText(QStringLiteral("2"));
        doubleClickCell(items, 1, purchasing::GroupFactorCol);
        cells << items->TextMatrix(1, purchasing::GroupFactorCol);
        s.f.dialogs.answerText(kScans.last());
        doubleClickCell(items, 1, purchasing::GroupFactorCol);
        cells << items->TextMatrix(1, purchasing::GroupFactorCol);
        QTest::mouseClick(groups->CmdSet(1), Qt::LeftButton);
        pause(20);
        closeWindow(w);
    });
    QVERIFY(ran);
    const QString refusal = QStringLiteral("采购系数不能大于或等于 10000000，请检查是否误扫了条码。");
    QCOMPARE(MessageTexts(s.f.dialogs), (QStringList{refusal, refusal}));
    QCOMPARE(cells, (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    QCOMPARE(s.f.value(QStringLiteral("SELECT POFactor FROM TB_GROUP_ITEM WHERE GroupID=1")).toDouble(), 2.0);
}

// The boxes answered as their Enter does, but 否 to the question whether to shorten a long name:
// a user who keeps the name goes on to the checks after it.
class KeepTheLongName final : public RecordedBoxes {
public:
    using RecordedBoxes::RecordedBoxes;
    platform::Answer message(const QString &text, const QString &title, platform::Icon icon, platform::Buttons buttons,
                             platform::Answer defaultButton) override
    {
        const platform::Answer a = m_record.message(text, title, icon, buttons, defaultButton);
        return text.contains(QStringLiteral("名称最好不超过4个汉字")) ? platform::Answer::No : a;
    }
};

void TestScanSweep::eightDigitsPastTheWidthQuestionAreNoName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("table");
    QTest::newRow("包装单位") << "FrmSetUnit" << "包装单位" << "TB_UNIT";
    QTest::newRow("生产厂商") << "FrmSetManufacturer" << "生产厂商" << "TB_MANUFACTURER";
    QTest::newRow("储存条件") << "FrmSetStorageCondition" << "储存条件" << "TB_STORAGECONDITION";
    QTest::newRow("品项类别") << "FrmSetCategory" << "品项类别" << "TB_CATEGORY";
    QTest::newRow("供应商") << "FrmSetSupplier" << "供应商" << "TB_SUPPLIER";
    QTest::newRow("储存位置") << "FrmSetLocation" << "储存位置" << "TB_LOCATION";
    QTest::newRow("认领部门") << "FrmSetDepartment" << "认领部门" << "TB_DEPARTMENT";
    QTest::newRow("认领人") << "FrmSetHandling" << "认领人" << "TB_HANDLING";
}

// Eight digits scanned as a new name, 否 to the question whether to shorten it: every list refuses
// them in words before that question and keeps them selected.
void TestScanSweep::eightDigitsPastTheWidthQuestionAreNoName()
{
    if (!mine())
        QSKIP("another part of the sweep runs this row");
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QString, table);
    const int p = placeOf(window);
    QVERIFY(p >= 0);
    Session s;
    QVERIFY(s.open);
    KeepTheLongName boxes(s.f.dialogs);
    const qint64 rows = s.f.count(table);
    QString selected;
    const bool ran = places().at(p).run(s, [&](QWidget *w) {
        auto *list = qobject_cast<FrmSetList *>(w);
        if (!list)
            return;
        QTest::mouseClick(list->field(0), Qt::LeftButton);
        QTest::keyClicks(list->field(0), QStringLiteral("T8"));
        QTest::mouseClick(list->field(1), Qt::LeftButton);
        QTest::keyClicks(list->field(1), QStringLiteral("12345678"), {}, 3);
        QTest::mouseClick(list->button(1), Qt::LeftButton);
        pause(20);
        selected = list->field(1)->hasFocus() ? list->field(1)->selectedText() : QString();
        closeWindow(w);
    });
    QVERIFY(ran);
    QVERIFY2(MessageTexts(s.f.dialogs).contains(ScanWords(label, QStringLiteral("12345678"))),
             qPrintable(MessageTexts(s.f.dialogs).join(QStringLiteral(" / "))));
    QCOMPARE(selected, QStringLiteral("12345678"));
    QCOMPARE(s.f.count(table), rows);
}

void TestScanSweep::anUnchangedOrderCellAndEnterLeaveTheOrderAsItWas_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("field");
    const int p = placeOf(QStringLiteral("FrmProductPO"), QStringLiteral("order"));
    QVERIFY(p >= 0);
    Session s;
    places().at(p).run(s, [&](QWidget *w) {
        for (const Field &f : fieldsOf(w, true))
            if (f.grid)
                QTest::addRow("%s", qPrintable(f.name)) << p << f.name;
        closeWindow(w);
    });
}

// A click on an order's cell and Enter, nothing typed, then the window closed: the order is not
// edited, so nothing asks to save it and it keeps its date and user.
void TestScanSweep::anUnchangedOrderCellAndEnterLeaveTheOrderAsItWas()
{
    if (!mine())
        QSKIP("another part of the sweep runs this row");
    QFETCH(int, place);
    QFETCH(QString, field);
    QString problem;
    const Outcome o = sweep(place, field, {QString()}, problem, false);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    report(places().at(place).name, field + QStringLiteral(", Enter"), seenOf(o), storedOf(o));
    QVERIFY(o.reached);
    QVERIFY2(o.boxes.isEmpty(), qPrintable(o.boxes.join(QStringLiteral(" / "))));
    QVERIFY2(o.stored.isEmpty(), qPrintable(summary(o)));
}

void TestScanSweep::aLineReadiedMidWorkIsBookedAsReadied_data()
{
    QTest::addColumn<int>("place");
    for (int p = 0; p < places().size(); ++p)
        if (places().at(p).state == QLatin1String("mid-work"))
            QTest::addRow("%s", qPrintable(places().at(p).name)) << p;
}

// The state the mid-work rows scan into is one a booking goes from: booked with no scan, the line
// is there as readied. Without it a row could pass because its window was never ready to book.
void TestScanSweep::aLineReadiedMidWorkIsBookedAsReadied()
{
    if (!mine())
        QSKIP("another part of the sweep runs this row");
    QFETCH(int, place);
    Session s;
    QVERIFY(s.open);
    const Snapshot before = takeSnapshot(s.f);
    readied() = {};
    const bool ran = places().at(place).run(s, [&](QWidget *w) {
        book(s, w);
        closeWindow(w);
    });
    QVERIFY(ran);
    const QList<Change> stored = diff(before, takeSnapshot(s.f));
    QStringList lines;
    for (const Change &c : stored)
        lines << shortRow(c);
    int booked = 0;
    for (const Change &c : stored)
        booked += c.added && c.table.startsWith(QLatin1String("TB_PRODUCT_")) ? 1 : 0;
    for (const QString &t : readied().tables)
        QVERIFY2(std::any_of(stored.begin(), stored.end(), [&t](const Change &c) { return c.added && c.table == t; }),
                 qPrintable(t + QStringLiteral(" | ") + lines.join(QStringLiteral("; "))));
    QVERIFY2(booked > 0, qPrintable(MessageTexts(s.f.dialogs).join(QStringLiteral(" / "))));
    const QStringList bad = unlikeReadied(stored);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; ")) + QStringLiteral(" | ") + lines.join(QStringLiteral("; "))));
}

void TestScanSweep::anOpenedListKeepsTheValueItShows_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("field");
    static int row = 0;
    for (int p = 0; p < places().size(); ++p)
        for (const QString &name : placeFields().at(p).lists)
            if (inThisPart(row++))
                QTest::addRow("%s | %s", qPrintable(places().at(p).name), qPrintable(name)) << p << name;
}

// A drop-down's list opened by its ▼ highlights the value the field shows, and Enter keeps it:
// after Enter and the window's save nothing has changed (a line readied mid-work is booked as
// readied, with the value shown).
void TestScanSweep::anOpenedListKeepsTheValueItShows()
{
    QFETCH(int, place);
    QFETCH(QString, field);
    QString problem;
    const ListOutcome o = listRow(place, field, [](const Field &f, ListOutcome &o) {
        QComboBox *c = openList(f, o.shown);
        o.opened = c != nullptr;
        if (!c || c->count() == 0)
            return;
        for (int i = 0; i < c->count(); ++i)
            o.items << c->itemText(i);
        const QModelIndex at = c->view()->currentIndex();
        o.highlighted = at.isValid() ? c->itemText(at.row()) : QString();
        QPointer<QComboBox> box(c);
        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Return);
        pause(20);
        // A grid cell's editor may have closed on the Enter, handing the cell its value.
        auto *grid = qobject_cast<platform::ItemGrid *>(f.grid.data());
        o.kept = box ? box->currentText() : grid ? grid->TextMatrix(1, f.col) : QStringLiteral("(the list is gone)");
    }, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString seen = QStringLiteral("shown \"%1\", highlighted \"%2\", after Enter \"%3\"%4")
                             .arg(o.shown, o.highlighted, o.kept,
                                  o.boxes.isEmpty() ? QString() : QStringLiteral("; ") + o.boxes.join(QStringLiteral(" / ")));
    QStringList stored;
    for (const Change &c : o.stored)
        stored << shortRow(c);
    report(places().at(place).name, field + QStringLiteral(" ▼, Enter"), seen,
           stored.isEmpty() ? QStringLiteral("nothing") : stored.join(QStringLiteral("; ")));
    QVERIFY2(o.opened, "the list did not open");
    if (o.items.isEmpty())
        return; // an empty list: nothing to highlight or take
    if (o.items.contains(o.shown))
        QCOMPARE(o.highlighted, o.shown);
    QCOMPARE(o.kept, o.shown);
    const QStringList bad = listRowStoredUnmeant(place, o);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; "))));
}

void TestScanSweep::aScanIntoAListThatCannotBeEditedChangesNothing_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("opened");
    static int row = 0;
    for (int p = 0; p < places().size(); ++p)
        for (const QString &name : placeFields().at(p).unedited)
            for (const bool opened : {true, false})
                if (inThisPart(row++))
                    QTest::addRow("%s | %s | %s", qPrintable(places().at(p).name), qPrintable(name),
                                  opened ? "opened" : "closed")
                        << p << name << opened;
}

// A scan into a drop-down that cannot be edited, its list opened by a click or the field reached
// by Tab: the value stays, and after the window's save nothing has changed.
void TestScanSweep::aScanIntoAListThatCannotBeEditedChangesNothing()
{
    QFETCH(int, place);
    QFETCH(QString, field);
    QFETCH(bool, opened);
    QString problem;
    const ListOutcome o = listRow(place, field, [opened](const Field &f, ListOutcome &o) {
        QComboBox *c = nullptr;
        if (opened) {
            c = openList(f, o.shown);
        } else if ((c = qobject_cast<QComboBox *>(f.widget.data()))) {
            if (f.tabs && f.tabs->currentIndex() != f.tab)
                f.tabs->setCurrentIndex(f.tab);
            o.shown = c->currentText();
            c->setFocus(Qt::TabFocusReason);
        }
        o.opened = c != nullptr;
        if (!c)
            return;
        QPointer<QComboBox> box(c);
        Scanner scanner({kScans.first()});
        scanner.start();
        runUntil([&scanner] { return scanner.done(); }, 3000);
        pause(60);
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        o.kept = box ? box->currentText() : QStringLiteral("(the list is gone)");
    }, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QStringList stored;
    for (const Change &c : o.stored)
        stored << shortRow(c);
    report(places().at(place).name, field + (opened ? QStringLiteral(" ▼ opened, a scan") : QStringLiteral(" by Tab, a scan")),
           QStringLiteral("shown \"%1\", after the scan \"%2\"%3")
               .arg(o.shown, o.kept, o.boxes.isEmpty() ? QString() : QStringLiteral("; ") + o.boxes.join(QStringLiteral(" / "))),
           stored.isEmpty() ? QStringLiteral("nothing") : stored.join(QStringLiteral("; ")));
    QVERIFY2(o.opened, "the list did not open");
    QCOMPARE(o.kept, o.shown);
    const QStringList bad = listRowStoredUnmeant(place, o);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; "))));
}

void TestScanSweep::aScannedCountIsRefusedInWordsAndNothingPrinted_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("count");
    QTest::newRow("labels, a count cell") << "FrmPrintBarCode" << "打印张数";
    QTest::newRow("a report, its copies") << "FrmPrintOption" << "份数";
}

// A count the print takes, scanned into: refused in words, no total made of the scan, and the
// window's print makes no print of it (a label run prints the counts it held before).
void TestScanSweep::aScannedCountIsRefusedInWordsAndNothingPrinted()
{
    if (!mine())
        QSKIP("another part of the sweep runs this row");
    QFETCH(QString, window);
    QFETCH(QString, count);
    const int p = placeOf(window);
    QVERIFY(p >= 0);
    Session s;
    QVERIFY(s.open);
    const QStringList printedBefore = QDir(s.f.path(QStringLiteral("Report"))).entryList(QDir::Files);
    QString totalBefore, totalAfter, held;
    bool printed = false;
    const bool ran = places().at(p).run(s, [&](QWidget *w) {
        if (auto *labels = qobject_cast<LabelWindow *>(w)) {
            QTest::mouseClick(labels->OptRQ(4), Qt::LeftButton); // every stock-in, however old
            QTest::mouseClick(labels->CmdQ(), Qt::LeftButton);
            platform::ListGrid *grid = labels->GridShow();
            QTRY_VERIFY(grid->Rows() > 1);
            int col = -1;
            for (int c = 0; c < grid->Cols() && col < 0; ++c)
                if (headerOf(grid, c) == count)
                    col = c;
            QVERIFY2(col >= 0, "no count column");
            totalBefore = labels->LabTip()->text();
            // The count is typed into the box the double-click opens.
            s.f.dialogs.answerText(kScans.first());
            doubleClickCell(grid, 1, col);
            pause(20);
            held = grid->TextMatrix(1, col);
            totalAfter = labels->LabTip()->text();
            // A total of billions would print for hours: only a sane run is sent.
            static const QRegularExpression digits(QStringLiteral("\\d+"));
            const auto total = digits.match(totalAfter);
            if (!total.hasMatch() || total.captured().toLongLong() < 100000)
                save(s, w, window);
        } else {
            for (const Field &f : fieldsOf(w, false))
                if (f.name.startsWith(count)) {
                    clickInto(f);
                    Scanner scanner({kScans.first()});
                    scanner.start();
                    runUntil([&scanner] { return scanner.done(); }, 3000);
                    pause(60);
                    held = fieldText(f.widget);
                }
            save(s, w, window);
            printed = !w->isVisible(); // the options close once the report is printed
        }
        closeWindow(w);
    });
    QVERIFY(ran);
    const QStringList printedAfter = QDir(s.f.path(QStringLiteral("Report"))).entryList(QDir::Files);
    const QStringList boxes = MessageTexts(s.f.dialogs);
    report(places().at(p).name, count + QStringLiteral(", a scan, then the print"),
           QStringLiteral("%1; holds \"%2\"%3").arg(boxes.isEmpty() ? QStringLiteral("nothing") : boxes.join(QStringLiteral(" / ")),
                                                   held, totalAfter.isEmpty() ? QString() : QStringLiteral(", ") + totalAfter),
           printedAfter == printedBefore ? QStringLiteral("nothing printed") : printedAfter.join(QStringLiteral(", ")));
    QVERIFY2(std::any_of(boxes.begin(), boxes.end(),
                         [&count](const QString &b) { return b.startsWith(count) && b.contains(QStringLiteral("误扫")); }),
             qPrintable(boxes.join(QStringLiteral(" / "))));
    QVERIFY2(!totalAfter.contains(QStringLiteral("2147483647")), qPrintable(totalAfter));
    QCOMPARE(totalAfter, totalBefore);
    if (window == QLatin1String("FrmPrintOption")) {
        QVERIFY(!printed);
        QCOMPARE(printedAfter, printedBefore);
    }
}

// The table as markdown in the file QUELLARO_SWEEP_TABLE names: each part writes its rows beside
// it, and the part that finds them all there writes the whole table.
void TestScanSweep::cleanupTestCase()
{
    const QString file = qEnvironmentVariable("QUELLARO_SWEEP_TABLE");
    if (file.isEmpty())
        return;
    const QStringList part = qEnvironmentVariable("QUELLARO_SWEEP_PART").split(QLatin1Char('/'));
    const int k = qMax(1, part.value(0).toInt()), n = qMax(1, part.value(1).toInt());
    WriteFileBytes(QStringLiteral("%1.part%2of%3").arg(file).arg(k).arg(n), tableRows().join(QLatin1Char('\n')).toUtf8());
    QStringList rows{QStringLiteral("| window | field | what the user saw | what was stored |"),
                     QStringLiteral("|---|---|---|---|")};
    for (int i = 1; i <= n; ++i) {
        const QString name = QStringLiteral("%1.part%2of%3").arg(file).arg(i).arg(n);
        if (!QFile::exists(name))
            return;
        // The windows without a field are listed by every part: once is enough.
        for (const QString &row : QString::fromUtf8(FileBytes(name)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!rows.contains(row))
                rows << row;
    }
    WriteFileBytes(file, (rows.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// The sweep takes its windows from the menu commands: a working window no command opens (one an
// option chooses) must be added to the options above, or it would go unswept.
void TestScanSweep::everyWindowOfTheMenusIsSwept()
{
    if (!mine())
        QSKIP("another part of the sweep runs this row");
    QStringList swept;
    for (const Place &p : places())
        swept << p.window;
    QStringList missing;
    for (const char *w : WorkingWindows())
        if (!swept.contains(QLatin1String(w)))
            missing << QLatin1String(w);
    for (const CommandInfo &c : Commands())
        if (c.kind != WindowKind::None && *c.window && !swept.contains(QLatin1String(c.window)))
            missing << QLatin1String(c.window);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void TestScanSweep::everyDialogAButtonOpensIsSwept_data()
{
    QTest::addColumn<int>("place");
    for (int p = 0; p < places().size(); ++p)
        if (inThisPart(p))
            QTest::addRow("%s", qPrintable(places().at(p).name)) << p;
}

// Every button of the window is clicked once, in turn (the window opened again when one closed
// it): a window that opens with entry fields must be one the sweep opens and sweeps.
void TestScanSweep::everyDialogAButtonOpensIsSwept()
{
    QFETCH(int, place);
    QStringList known;
    for (const Place &p : places())
        known << p.window;
    QStringList unswept, seen;
    int next = 0, total = 0;
    for (int round = 0; round < 40 && (round == 0 || next < total); ++round) {
        ResetOptions();
        Session s;
        QVERIFY(s.open);
        const bool ran = places().at(place).run(s, [&](QWidget *w) {
            const QPointer<QWidget> window(w);
            QList<QPointer<QAbstractButton>> buttons;
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
                if (b->isVisible() && b->isEnabled() && !insideGrid(b) && !qobject_cast<QRadioButton *>(b)
                    && !b->isCheckable())
                    buttons << b;
            total = int(buttons.size());
            while (next < total && window && window->isVisible()) {
                QAbstractButton *b = buttons.at(next++);
                if (!b || !b->isVisible() || !b->isEnabled())
                    continue;
                const QString words = wordsOf(b);
                QList<QWidget *> before;
                for (QWidget *t : QApplication::topLevelWidgets())
                    if (t->isVisible())
                        before << t;
                const auto look = [&] {
                    // A drop-down menu offers commands, not fields.
                    if (QWidget *popup = QApplication::activePopupWidget()) {
                        seen << words + QStringLiteral(" → menu");
                        popup->close();
                    }
                    for (QWidget *t : QApplication::topLevelWidgets()) {
                        if (!t->isVisible() || before.contains(t) || t->inherits("QMenu") || t == window)
                            continue;
                        pause(20);
                        const QString id = t->objectName().startsWith(QLatin1String("Frm"))
                                               ? t->objectName()
                                               : QString::fromLatin1(t->metaObject()->className());
                        seen << words + QStringLiteral(" → ") + id;
                        if (!known.contains(id) && !fieldsOf(t, false).isEmpty())
                            unswept << QStringLiteral("%1 opens %2").arg(words, id);
                        if (auto *d = qobject_cast<QDialog *>(t))
                            d->reject();
                        t->close();
                        before << t;
                    }
                };
                QTimer poll;
                poll.setInterval(30);
                QObject::connect(&poll, &QTimer::timeout, look);
                poll.start();
                QTest::mouseClick(b, Qt::LeftButton);
                pause(40);
                poll.stop();
                look();
            }
        });
        QVERIFY(ran);
    }
    qInfo().noquote() << QStringLiteral("DIALOGS %1 | %2").arg(places().at(place).name, seen.join(QStringLiteral("; ")));
    QVERIFY2(unswept.isEmpty(), qPrintable(unswept.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestScanSweep)
#include "tst_scan_sweep.moc"
