// A barcode scanner let loose on every entry field of the working windows. For each window and
// each of its fields (found from the window itself: every line edit, editable drop-down, date
// picker and spin box the user sees and may type into, and every cell of an item grid that opens
// an editor), a click into the field, then three codes that match nothing, back to back as a
// scanner sends them (13 digits and Enter, a few ms a key, each key to whatever holds the focus),
// then the window closed; every question is answered by its default button. Afterwards the
// database must hold no name made of digits in any list, no line the user did not type and
// confirm, and no absurd amount, price or date. A walk row per stock window starts with a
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
#include "purchasing/ui/frm_product_po.h"
#include "purchasing/ui/frm_set_group.h"
#include "stockin/ui/frm_product_in.h"
#include "stockin/ui/frm_product_in_dia_out.h"
#include "stockin/ui/frm_product_in_from_po.h"
#include "stockout/ui/frm_product_out.h"
#include "tests/app/program_window_support.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/stock_fixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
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
#include <QTest>
#include <QTextEdit>
#include <QTimer>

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
        if (year < 2000 || year > 2100)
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
};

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
        if (!l->isVisible() || clean(l->text()).isEmpty() || l->text().size() > 20)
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

// Every field of the window in the order it was made; a grid with a floating editor is tried
// cell by cell on its first row (discover: the clicks may change the window, as the user's do).
QList<Field> fieldsOf(QWidget *window, bool discover)
{
    QList<Field> fields;
    for (QWidget *c : window->findChildren<QWidget *>()) {
        if (!c->isVisible() || !c->isEnabled() || insideGrid(c))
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
        if (entry) {
            fields.append({nameOf(c, window), c, nullptr, -1, false});
            continue;
        }
        if (auto *g = qobject_cast<platform::ItemGrid *>(c)) {
            if (g->Rows() < 2)
                continue;
            for (int col = 0; col < g->Cols(); ++col)
                if (!g->Locked(col) && g->ColWidth(col) > 0 && g->ColumnKind(col) != platform::CellKind::Check)
                    fields.append({QStringLiteral("grid ") + headerOf(g, col), nullptr, g, col, true});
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
                fields.append({QStringLiteral("grid ") + headerOf(l, col), nullptr, l, col, false});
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

// A click into the field as a user makes it: the text box of a drop-down, date or spin box, the
// middle of a line edit, the cell (its editor opened as the grid opens it).
void clickInto(const Field &field)
{
    if (field.grid) {
        clickCellOf(field.grid, field.col, field.doubleClick);
        return;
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
        f.exec(QStringLiteral("INSERT INTO TB_UNIT (UnitID, Code, Unit) VALUES (1, 'H', '盒')"));
        f.exec(QStringLiteral("INSERT INTO TB_CATEGORY (CategoryID, Code, Category) VALUES (1, 'SH', '生化')"));
        f.exec(QStringLiteral("INSERT INTO TB_STORAGECONDITION (StorageConditionID, Code, StorageCondition) VALUES "
                              "(1, 'LC', '2-8℃')"));
        f.exec(QStringLiteral("INSERT INTO TB_LOCATION (LocationID, Code, Location) VALUES (1, 'BX1', '冰箱1')"));
        f.exec(QStringLiteral("INSERT INTO TB_GROUP (GroupID, [Group], EditTime, UserID) VALUES (1, '生化常用', "
                              "'2024-01-04 00:00:00', 1)"));
        f.exec(QStringLiteral("INSERT INTO TB_GROUP_ITEM (ItemID, GroupID, ProductID, POFactor) VALUES (1, 1, 1, 1.5)"));
        f.exec(QStringLiteral("INSERT INTO TB_FRIDGE (FridgeID, FridgeName) VALUES (1, '试剂冰箱')"));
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
    bool ran = false;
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
        }
    });
    poll.start();
    open();
    runUntil([&ran] { return ran; }, 5000);
    poll.stop();
    return ran;
}

QWidget *modalOf(const char *className)
{
    QWidget *w = QApplication::activeModalWidget();
    return w && w->inherits(className) && w->isVisible() ? w : nullptr;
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

// The windows of the sweep, each in the state its fields are typed in. open(s, body) opens the
// window as a user does, then runs body(window) while it stands.
struct Place {
    QString name;
    std::function<bool(Session &, const std::function<void(QWidget *)> &)> run;
};

bool byCommand(Session &s, Command c, const char *window, bool modal, const std::function<void(QWidget *)> &body,
               const std::function<void(QWidget *)> &prepare = {})
{
    return visit([c] { DoIt(c); },
                 [&s, window, modal] { return modal ? modalOf(window) : working(s, window); },
                 [&](QWidget *w) {
                     pause(10); // the first queries after showing
                     if (prepare)
                         prepare(w);
                     body(w);
                 });
}

// Opens a dialog from a button of a window opened by its command.
bool byButton(Session &s, Command c, const char *window, const std::function<QAbstractButton *(QWidget *)> &button,
              const char *dialog, const std::function<void(QWidget *)> &body,
              const std::function<void(QWidget *)> &prepare = {}, const std::function<void(QWidget *)> &prepareDialog = {})
{
    bool ran = false;
    byCommand(s, c, window, false, [&](QWidget *w) {
        if (prepare)
            prepare(w);
        QAbstractButton *b = button(w);
        if (!b)
            return;
        ran = visit([b] { QTest::mouseClick(b, Qt::LeftButton); },
                    [dialog] {
                        if (QWidget *m = modalOf(dialog))
                            return m;
                        for (QWidget *t : QApplication::topLevelWidgets())
                            if (t->inherits(dialog) && t->isVisible())
                                return t;
                        return static_cast<QWidget *>(nullptr);
                    },
                    [&](QWidget *d) {
                        pause(20);
                        if (prepareDialog)
                            prepareDialog(d);
                        body(d);
                    });
    });
    return ran;
}

void clickListRow(platform::ListGrid *grid, int col, const QString &text)
{
    QTRY_VERIFY(grid->Rows() > 1);
    const int row = rowWith(grid, col, text);
    QVERIFY2(row > 0, qPrintable(text));
    clickCell(grid, row, shownCol(grid) >= 0 ? shownCol(grid) : 1);
    pause(20);
}

const QList<Place> &places()
{
    static const QList<Place> list = [] {
        QList<Place> p;
        p.append({QStringLiteral("试剂入库 FrmProductIn"), [](Session &s, const auto &body) {
                      Options().InFromPO = false;
                      return byCommand(s, Command::ProductIn, "FrmProductIn", false, body);
                  }});
        p.append({QStringLiteral("从订单入库 FrmProductInFromPO"), [](Session &s, const auto &body) {
                      Options().InFromPO = true;
                      Options().ListPODateArea = 0;
                      return byCommand(s, Command::ProductIn, "FrmProductInFromPO", false, body, [](QWidget *w) {
                          auto *in = static_cast<FrmProductInFromPO *>(w);
                          clickListRow(in->GridShow(), 0, QString::number(StockFixture::OrderA));
                          QTRY_VERIFY(in->GridItemShow()->Rows() > 1);
                      });
                  }});
        p.append({QStringLiteral("入库即出库 FrmProductInDiaOut"), [](Session &s, const auto &body) {
                      Options().InFromPO = false;
                      UnloadProductInDiaOut();
                      return byButton(s, Command::ProductIn, "FrmProductIn",
                                      [](QWidget *w) -> QAbstractButton * { return static_cast<FrmProductIn *>(w)->CmdOutIm(); },
                                      "FrmProductInDiaOut", body);
                  }});
        p.append({QStringLiteral("试剂出库 FrmProductOut"), [](Session &s, const auto &body) {
                      return byCommand(s, Command::ProductOut, "FrmProductOut", false, body);
                  }});
        p.append({QStringLiteral("批量出库 FrmProductOutBatch"), [](Session &s, const auto &body) {
                      return visit(
                          [&s] {
                              DoIt(Command::ProductOut);
                              QWidget *out = nullptr;
                              QTRY_VERIFY((out = working(s, "FrmProductOut")));
                              QTest::mouseClick(static_cast<FrmProductOut *>(out)->CmdBatchOutButton(), Qt::LeftButton);
                          },
                          [&s] { return working(s, "FrmProductOutBatch"); },
                          [&](QWidget *w) {
                              pause(20);
                              body(w);
                          });
                  }});
        p.append({QStringLiteral("报损 FrmProductScrap"), [](Session &s, const auto &body) {
                      return byCommand(s, Command::ProductScrap, "FrmProductScrap", false, body);
                  }});
        p.append({QStringLiteral("撤销入库 FrmCancelIn"), [](Session &s, const auto &body) {
                      return byCommand(s, Command::CancelIn, "FrmCancelIn", false, body);
                  }});
        p.append({QStringLiteral("撤销出库 FrmCancelOut"), [](Session &s, const auto &body) {
                      return byCommand(s, Command::CancelOut, "FrmCancelOut", false, body);
                  }});
        p.append({QStringLiteral("撤销报损 FrmCancelScrap"), [](Session &s, const auto &body) {
                      return byCommand(s, Command::CancelScrap, "FrmCancelScrap", false, body);
                  }});
        p.append({QStringLiteral("试剂库 FrmSetProduct"), [](Session &s, const auto &body) {
                      return byCommand(s, Command::SetProduct, "FrmSetProduct", false, body);
                  }});
        p.append({QStringLiteral("试剂库 FrmSetProduct edit"), [](Session &s, const auto &body) {
                      return byCommand(s, Command::SetProduct, "FrmSetProduct", false, body, [](QWidget *w) {
                          auto *grid = w->findChild<platform::ListGrid *>();
                          QTRY_VERIFY(grid && grid->Rows() > 1);
                          clickCell(grid, 1, shownCol(grid));
                          pause(20);
                      });
                  }});
        const struct {
            Command command;
            const char *window;
            const char *name;
        } lists[] = {
            {Command::SetUnit, "FrmSetUnit", "单位"},
            {Command::SetManufactory, "FrmSetManufacturer", "生产厂家"},
            {Command::SetStorageCondition, "FrmSetStorageCondition", "储存条件"},
            {Command::SetCategory, "FrmSetCategory", "分类"},
            {Command::SetSupplier, "FrmSetSupplier", "供应商"},
            {Command::SetLocation, "FrmSetLocation", "储存位置"},
            {Command::SetDepartment, "FrmSetDepartment", "认领部门"},
            {Command::SetHandling, "FrmSetHandling", "认领人"},
        };
        for (const auto &l : lists) {
            const Command command = l.command;
            const char *window = l.window;
            p.append({QString::fromUtf8(l.name) + QStringLiteral(" ") + QLatin1String(window),
                      [command, window](Session &s, const auto &body) {
                          return byCommand(s, command, "FrmSetList", true, [&body, window](QWidget *w) {
                              if (w->objectName() == QLatin1String(window))
                                  body(w);
                          });
                      }});
            p.append({QString::fromUtf8(l.name) + QStringLiteral(" ") + QLatin1String(window) + QStringLiteral(" edit"),
                      [command, window](Session &s, const auto &body) {
                          return byCommand(s, command, "FrmSetList", true, [&body, window](QWidget *w) {
                              if (w->objectName() != QLatin1String(window))
                                  return;
                              auto *grid = w->findChild<platform::ListGrid *>();
                              QTRY_VERIFY(grid && grid->Rows() > 1);
                              clickCell(grid, 1, shownCol(grid));
                              pause(20);
                              body(w);
                          });
                      }});
        }
        p.append({QStringLiteral("试剂订单 FrmProductPO"), [](Session &s, const auto &body) {
                      return byCommand(s, Command::PO, "FrmProductPO", false, body);
                  }});
        const auto openOrder = [](QWidget *w) {
            auto *po = static_cast<FrmProductPO *>(w);
            QTest::mouseClick(po->OptRQ(0), Qt::LeftButton); // every order, however old
            clickListRow(po->GridShow(), 1, QStringLiteral("CG%1").arg(StockFixture::OrderB));
            QTRY_VERIFY(po->GridPOItem()->Rows() > 1);
        };
        p.append({QStringLiteral("试剂订单 FrmProductPO order"), [openOrder](Session &s, const auto &body) {
                      return byCommand(s, Command::PO, "FrmProductPO", false, body, openOrder);
                  }});
        p.append({QStringLiteral("添加试剂 FrmProductPOAdd"), [openOrder](Session &s, const auto &body) {
                      return byButton(s, Command::PO, "FrmProductPO",
                                      [](QWidget *w) -> QAbstractButton * { return static_cast<FrmProductPO *>(w)->CmdSet(2); },
                                      "FrmProductPOAdd", body, openOrder);
                  }});
        p.append({QStringLiteral("订单组 FrmSetGroup"), [](Session &s, const auto &body) {
                      return byButton(s, Command::PO, "FrmProductPO",
                                      [](QWidget *w) -> QAbstractButton * { return static_cast<FrmProductPO *>(w)->CmdSet(7); },
                                      "FrmSetGroup", body);
                  }});
        p.append({QStringLiteral("订单重组 FrmProductPORebuild"), [](Session &s, const auto &body) {
                      return byButton(s, Command::PO, "FrmProductPO",
                                      [](QWidget *w) -> QAbstractButton * { return static_cast<FrmProductPO *>(w)->CmdSet(8); },
                                      "FrmProductPORebuild", body);
                  }});
        p.append({QStringLiteral("冰箱温度 FrmSetFridge"), [](Session &s, const auto &body) {
                      return byCommand(s, Command::SetFridge, "FrmSetFridge", true, body);
                  }});
        p.append({QStringLiteral("冰箱温度 FrmSetFridge edit"), [](Session &s, const auto &body) {
                      return byCommand(s, Command::SetFridge, "FrmSetFridge", true, body, [](QWidget *w) {
                          auto *grid = w->findChild<platform::ListGrid *>();
                          QTRY_VERIFY(grid && grid->Rows() > 1);
                          clickCell(grid, 1, shownCol(grid));
                          pause(20);
                      });
                  }});
        return p;
    }();
    return list;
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
}

struct Outcome {
    QStringList boxes;    // what the user was shown
    QString focus;        // where the focus was when the scanner stopped
    QString text;         // what the field held
    QList<Change> stored; // what the database took
    bool reached = false; // the field was found and clicked into
};

QString summary(const Outcome &o)
{
    QStringList stored;
    for (const Change &c : o.stored)
        stored << shortRow(c);
    return QStringLiteral("shown: %1 | focus: %2, field holds \"%3\" | stored: %4")
        .arg(o.boxes.isEmpty() ? QStringLiteral("nothing") : o.boxes.join(QStringLiteral(" / ")), o.focus, o.text,
             stored.isEmpty() ? QStringLiteral("nothing") : stored.join(QStringLiteral("; ")));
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
                 const std::function<void()> &first = {})
{
    Outcome o;
    QPointer<QWidget> w(window);
    const qsizetype calls = s.f.dialogs.calls.size();
    clickInto(field);
    pause(10);
    QPointer<QWidget> typedIn = QApplication::focusWidget();
    o.reached = typedIn && (field.grid ? field.grid->isAncestorOf(typedIn) || typedIn == field.grid.data()
                                       : typedIn == field.widget || field.widget->isAncestorOf(typedIn));
    if (first)
        first();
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
            o.boxes << QStringLiteral("[window %1 opened]").arg(QString::fromLatin1(m->metaObject()->className()));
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

// What no row may store: a name of digits in a list, an absurd amount, price or date.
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
    }
    return found;
}

// Fields whose text the windows keep as typed, whatever it is: a scan there is stored as any other
// text would be, in these tables only, and still never as a name of digits or an absurd amount.
struct AsTyped {
    QString place;  // a pattern of the place's name
    QString field;  // a pattern of the field's name
    QStringList tables;
    QString why;
};

const QList<AsTyped> &storedAsTyped()
{
    static const QList<AsTyped> fields{
        {QStringLiteral("FrmSet(Unit|Manufacturer|StorageCondition|Category|Supplier|Location|Department|Handling)"),
         QStringLiteral("."),
         {QStringLiteral("TB_UNIT"), QStringLiteral("TB_MANUFACTURER"), QStringLiteral("TB_STORAGECONDITION"),
          QStringLiteral("TB_CATEGORY"), QStringLiteral("TB_SUPPLIER"), QStringLiteral("TB_LOCATION"),
          QStringLiteral("TB_DEPARTMENT"), QStringLiteral("TB_HANDLING")},
         QStringLiteral("a list's code, name and contact details are free text; Enter walks to 保存 and presses it")},
        {QStringLiteral("FrmSetFridge"), QStringLiteral("."), {QStringLiteral("TB_FRIDGE_TEMPERATURE")},
         QStringLiteral("a day's times, readings and units are free text; Enter walks to 保存 and presses it")},
    };
    return fields;
}

const AsTyped *asTyped(const QString &place, const QString &field)
{
    for (const AsTyped &a : storedAsTyped())
        if (QRegularExpression(a.place).match(place).hasMatch() && QRegularExpression(a.field).match(field).hasMatch())
            return &a;
    return nullptr;
}

// Runs the codes into the field named so in the place; the outcome and what the database took.
Outcome sweep(int place, const QString &field, const QStringList &codes, QString &problem)
{
    Session s;
    Outcome o;
    if (!s.open) {
        problem = QStringLiteral("the program did not open");
        return o;
    }
    const Snapshot before = takeSnapshot(s.f);
    const bool ran = places().at(place).run(s, [&](QWidget *w) {
        for (const Field &f : fieldsOf(w, false))
            if (f.name == field) {
                o = scanInto(s, w, f, codes);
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

QStringList codesOfAWalk()
{
    QStringList codes{kGlucose};
    for (int i = 0; i < 10; ++i)
        codes << kScans.at(i % 3).left(9) + QString::number(1000 + i);
    return codes;
}

} // namespace

class TestScanSweep : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetOptions(); }
    void aScanInAnyFieldStoresNothingUnmeant_data();
    void aScanInAnyFieldStoresNothingUnmeant();
    void enterWalkingFromAReagentScanBooksNothingMore_data();
    void enterWalkingFromAReagentScanBooksNothingMore();
    void aNameOfEightDigitsOrMoreIsRefusedAsAScan_data();
    void aNameOfEightDigitsOrMoreIsRefusedAsAScan();
    void aScannedOrderGroupFactorIsRefusedInWords();
};

void TestScanSweep::aScanInAnyFieldStoresNothingUnmeant_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("field");
    QStringList previous;
    int row = 0;
    for (int p = 0; p < places().size(); ++p) {
        ResetOptions();
        Session s;
        QStringList names;
        const bool ran = places().at(p).run(s, [&names](QWidget *w) {
            for (const Field &f : fieldsOf(w, true))
                names << f.name;
            closeWindow(w);
        });
        QVERIFY2(ran, qPrintable(places().at(p).name + QStringLiteral(" did not open")));
        if (names.isEmpty())
            qInfo("SWEEP %s | (no entry field) | -", qPrintable(places().at(p).name));
        // A window's second state sweeps its edit panel; the search boxes were swept in the first.
        if (places().at(p).name.endsWith(QLatin1String(" edit")))
            names.removeIf([&previous](const QString &n) { return previous.contains(n) && !n.contains(QLatin1String("CmbField")); });
        previous = names;
        for (const QString &name : names)
            if (inThisPart(row++))
                QTest::addRow("%s | %s", qPrintable(places().at(p).name), qPrintable(name)) << p << name;
    }
    ResetOptions();
}

// Three codes into the field: no list gains a name of digits, no line is booked, no amount, price
// or date is absurd, and only a field kept as typed stores anything.
void TestScanSweep::aScanInAnyFieldStoresNothingUnmeant()
{
    QFETCH(int, place);
    QFETCH(QString, field);
    QString problem;
    const Outcome o = sweep(place, field, kScans, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const AsTyped *typed = asTyped(places().at(place).name, field);
    QString line = summary(o);
    if (typed && !o.stored.isEmpty())
        line += QStringLiteral(" (stored as typed: %1)").arg(typed->why);
    qInfo().noquote() << QStringLiteral("SWEEP %1 | %2 | %3").arg(places().at(place).name, field, line);
    QVERIFY2(o.reached, "the click did not reach the field");
    const QStringList bad = forbidden(o.stored);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; "))));
    for (const Change &c : o.stored)
        QVERIFY2(typed && typed->tables.contains(c.table), qPrintable(shortRow(c)));
}

void TestScanSweep::enterWalkingFromAReagentScanBooksNothingMore_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("books"); // what the reagent's own scan books, if anything
    const struct {
        const char *place;
        const char *field;
        const char *books;
    } walks[] = {
        {"试剂入库 FrmProductIn", "品项名称", ""},
        {"从订单入库 FrmProductInFromPO", "grid 批号*", ""},
        {"试剂出库 FrmProductOut", "品项名称 CmbField5", "TB_PRODUCT_OUT"},
        {"批量出库 FrmProductOutBatch", "入库单号 CmbSN", ""},
        {"报损 FrmProductScrap", "品项名称 CmbField5", ""},
    };
    int row = 0;
    for (const auto &w : walks)
        for (int p = 0; p < places().size(); ++p)
            if (places().at(p).name == QString::fromUtf8(w.place) && inThisPart(row++))
                QTest::addRow("%s | %s", w.place, w.field) << p << QString::fromUtf8(w.field) << QString::fromUtf8(w.books);
}

// A reagent's barcode, then ten codes that match nothing, back to back from the reagent field:
// however far Enter walks the fields, only what the reagent's own scan means is booked (stock-out
// issues one unit of it), and nothing of the codes after it.
void TestScanSweep::enterWalkingFromAReagentScanBooksNothingMore()
{
    QFETCH(int, place);
    QFETCH(QString, field);
    QFETCH(QString, books);
    QString problem;
    const Outcome o = sweep(place, field, codesOfAWalk(), problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    qInfo().noquote() << QStringLiteral("SWEEP %1 | walk from %2 | %3").arg(places().at(place).name, field, summary(o));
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
    const QString location = QStringLiteral("储存位置 FrmSetLocation");
    const QString group = QStringLiteral("订单组 FrmSetGroup");
    QTest::newRow("a list, a scan") << location << kScans.first()
                                    << QStringLiteral("储存位置不能只由 8 位或更多数字组成，请检查是否误扫了条码。")
                                    << QStringLiteral("TB_LOCATION");
    QTest::newRow("a list, eight digits") << QStringLiteral("储存条件 FrmSetStorageCondition") << QStringLiteral("12345678")
                                          << QStringLiteral("储存条件不能只由 8 位或更多数字组成，请检查是否误扫了条码。")
                                          << QStringLiteral("TB_STORAGECONDITION");
    QTest::newRow("a list, a room number") << location << QStringLiteral("1024567") << QString() << QStringLiteral("TB_LOCATION");
    QTest::newRow("an order group, a scan") << group << kScans.first()
                                            << QStringLiteral("采购组合不能只由 8 位或更多数字组成，请检查是否误扫了条码。")
                                            << QStringLiteral("TB_GROUP");
    QTest::newRow("an order group, a room number") << group << QStringLiteral("1024567") << QString() << QStringLiteral("TB_GROUP");
}

// Saved with 保存, a name of eight digits or more is refused in words and stays selected for the
// next scan or the typing to replace; seven digits are a name.
void TestScanSweep::aNameOfEightDigitsOrMoreIsRefusedAsAScan()
{
    QFETCH(QString, place);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, table);
    int p = 0;
    while (p < places().size() && places().at(p).name != place)
        ++p;
    QVERIFY(p < places().size());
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
    int p = 0;
    while (p < places().size() && places().at(p).name != QStringLiteral("订单组 FrmSetGroup"))
        ++p;
    QVERIFY(p < places().size());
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

QTEST_MAIN(TestScanSweep)
#include "tst_scan_sweep.moc"
