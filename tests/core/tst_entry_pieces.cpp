// The pieces the stock entry windows share: the lookup grid of their lookup fields and the
// current-note list with its cancel and print flows.
#include "db/data_access.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/lookup_list.h"
#include "core/ui/note_list.h"
#include "core/user_state.h"
#include "platform/list_grid.h"
#include "core/print_request.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/grid_support.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/system_click.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window of two lookup fields (supplier by code, location by code) and a button after them.
struct LookupWindow {
    QWidget window;
    QLineEdit *supplier = new QLineEdit(&window);
    QLineEdit *location = new QLineEdit(&window);
    QPushButton *next = new QPushButton(QStringLiteral("next"), &window);
    platform::ListGrid *grid = new platform::ListGrid(&window);
    LookupList lookup{grid};
    qint32 supplierId = 0;
    QStringList emptyCalls;
    QStringList edited;
    int searches = 0;

    LookupWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(supplier), static_cast<QWidget *>(location),
                           static_cast<QWidget *>(next), static_cast<QWidget *>(grid)})
            layout->addWidget(w);
        lookup.addField(supplier, source(QStringLiteral("TB_SUPPLIER"), QStringLiteral("Supplier"), supplier));
        lookup.addField(location, source(QStringLiteral("TB_LOCATION"), QStringLiteral("Location"), location));
        QObject::connect(&lookup, &LookupList::fieldEdited, [this](QLineEdit *f) { edited << f->objectName(); });
        supplier->setObjectName(QStringLiteral("supplier"));
        location->setObjectName(QStringLiteral("location"));
    }
    LookupSource source(const QString &table, const QString &tag, QLineEdit *field)
    {
        LookupSource s;
        s.tag = tag;
        s.layoutKey = QStringLiteral("FrmSetLocation");
        s.rows = [this, table](const QString &text) -> std::optional<db::ResultSet> {
            ++searches;
            return StockConnection().query(QStringLiteral("SELECT * FROM %1 WHERE Code LIKE ? ORDER BY Code").arg(table),
                                     {QStringLiteral("%") + text.trimmed().toUpper() + QStringLiteral("%")});
        };
        s.take = [this, field, tag](int row) {
            field->setText(grid->TextMatrix(row, 2));
            if (tag == QLatin1String("Supplier"))
                supplierId = grid->TextMatrix(row, 0).toInt();
        };
        s.whenEmpty = [this](QLineEdit *f) { emptyCalls << f->text(); };
        s.nextOnClick = next;
        return s;
    }
};

void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

} // namespace

class TestEntryPieces : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lookupSearchStepAndTake();
    void lookupLeavingAnotherFieldTakesNothing();
    void lookupEmptyListAndClick();
    void lookupKeyReleaseSearches_data();
    void lookupKeyReleaseSearches();
    void altLetterLeavesTheFieldAsAClickDoes_data();
    void altLetterLeavesTheFieldAsAClickDoes();
    void altLetterStopsAtAFieldThatKeepsTheFocus();
    void cancelBlock_data();
    void cancelBlock();
    void cancelNeedsThePassword();
    void printCutsTheCopy();

private:
    std::unique_ptr<StockFixture> m_fx;
};

void TestEntryPieces::init()
{
    m_fx.reset(); // the old fixture goes first: it resets the process-wide records
    m_fx = std::make_unique<StockFixture>();
    m_fx->exec(QStringLiteral("INSERT INTO TB_SUPPLIER (SupplierID, Code, Supplier) VALUES (11, 'ABX', '安博'), "
                              "(13, 'CAB', '长安'), (14, 'ZZ', '正中')"));
    m_fx->exec(QStringLiteral("INSERT INTO TB_LOCATION (LocationID, Code, Location) VALUES (1, 'LC', '冷藏柜')"));
    m_fx->signIn(StockFixture::Admin);
}

void TestEntryPieces::lookupSearchStepAndTake()
{
    LookupWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // The blank list before the first search highlights nothing; a listed row is highlighted.
    QVERIFY(!w.grid->selectionModel()->hasSelection());
    type(w.supplier, QStringLiteral("ab"));
    QCOMPARE(w.grid->Tag(), QStringLiteral("Supplier"));
    QCOMPARE(w.grid->Rows(), 3); // ABX, CAB
    QCOMPARE(w.grid->Row(), 1);
    QVERIFY(w.grid->selectionModel()->isRowSelected(0, {}));
    QTest::keyClick(w.supplier, Qt::Key_Down);
    QCOMPARE(w.grid->Row(), 2);
    QTest::keyClick(w.supplier, Qt::Key_Down); // already the last row
    QCOMPARE(w.grid->Row(), 2);
    QCOMPARE(w.supplier->text(), QStringLiteral("ab")); // the keys step the list, not the text
    w.next->setFocus();
    QCOMPARE(w.supplier->text(), QStringLiteral("长安"));
    QCOMPARE(w.supplierId, 13);
    QCOMPARE(w.edited, QStringList({QStringLiteral("supplier"), QStringLiteral("supplier")}));
}

void TestEntryPieces::lookupLeavingAnotherFieldTakesNothing()
{
    LookupWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    type(w.supplier, QStringLiteral("zz"));
    w.location->setFocus(); // takes 正中
    QCOMPARE(w.supplier->text(), QStringLiteral("正中"));
    w.location->setText(QStringLiteral("typed"));
    w.next->setFocus(); // the grid still lists suppliers: the location keeps its text
    QCOMPARE(w.location->text(), QStringLiteral("typed"));
    QCOMPARE(w.supplier->text(), QStringLiteral("正中"));
    // A single space lists everything and empties the field.
    w.location->clear();
    type(w.location, QStringLiteral(" "));
    QCOMPARE(w.location->text(), QString());
    QCOMPARE(w.grid->Tag(), QStringLiteral("Location"));
    QCOMPARE(w.grid->Rows(), 2);
}

void TestEntryPieces::lookupEmptyListAndClick()
{
    LookupWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    type(w.supplier, QStringLiteral("qq"));
    QCOMPARE(w.grid->Rows(), 1);
    w.next->setFocus();
    QCOMPARE(w.emptyCalls, QStringList{QStringLiteral("qq")});
    // A quick list takes its first row at once; a click takes the clicked row and moves on.
    w.lookup.Show(StockConnection().query(QStringLiteral("SELECT * FROM TB_SUPPLIER ORDER BY Code DESC")),
                  QStringLiteral("FrmSetLocation"), QStringLiteral("Supplier"));
    w.lookup.TakeFirst(w.supplier);
    QCOMPARE(w.supplier->text(), QStringLiteral("正中"));
    QVERIFY(w.supplier->hasFocus());
    clickCell(w.grid, 4, 2); // ZZ, YLGY, SLGY, CAB
    QCOMPARE(w.supplier->text(), QStringLiteral("长安"));
    QVERIFY(w.next->hasFocus());
}

void TestEntryPieces::lookupKeyReleaseSearches_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("searches"); // searches the key ran
    QTest::addColumn<QString>("text"); // the field afterwards
    QTest::addColumn<int>("row");      // the highlighted row afterwards (from row 2 of ABX, CAB)
    const int none = Qt::NoModifier;
    // A search lists anew and highlights the first row; Up and Down only move the highlight.
    QTest::newRow("Left") << int(Qt::Key_Left) << none << 1 << "ab" << 1;
    QTest::newRow("Right") << int(Qt::Key_Right) << none << 1 << "ab" << 1;
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << 1 << "ab" << 1;
    QTest::newRow("Delete at the end") << int(Qt::Key_Delete) << none << 1 << "ab" << 1;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << 1 << "a" << 1;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << 0 << "ab" << 1;
    QTest::newRow("Down on the last row") << int(Qt::Key_Down) << none << 0 << "ab" << 2;
    // A modifier let go of alone, or a key held with Alt or Ctrl, searches nothing: the search
    // would empty what the pick had filled in beside the field.
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << none << 0 << "ab" << 2;
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << none << 0 << "ab" << 2;
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << none << 0 << "ab" << 2;
    QTest::newRow("Alt+Q, a letter no button has") << int(Qt::Key_Q) << int(Qt::AltModifier) << 0 << "ab" << 2;
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << 0 << "ab" << 2;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << 0 << "ab" << 2;
}

void TestEntryPieces::lookupKeyReleaseSearches()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, searches);
    QFETCH(QString, text);
    LookupWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    type(w.supplier, QStringLiteral("ab"));
    QCOMPARE(w.searches, 2); // one per letter, not one more for its release
    w.grid->SetRow(2);
    QTest::keyClick(w.supplier, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.searches, 2 + searches);
    QCOMPARE(w.supplier->text(), text);
    QTEST(w.grid->Row(), "row");
}

namespace {
// Alt+letter as the keyboard sends it: Alt and the letter go down in the focused field; each key's
// release goes to whatever has the focus by then, the letter's before or after Alt's.
void altLetter(Qt::Key letter, bool altUpFirst = false)
{
    QTest::keyPress(QApplication::focusWidget(), letter, Qt::AltModifier);
    if (altUpFirst) {
        QTest::simulateEvent(QApplication::focusWidget(), false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
        QTest::simulateEvent(QApplication::focusWidget(), false, letter, Qt::NoModifier, QString(), false);
        return;
    }
    QTest::simulateEvent(QApplication::focusWidget(), false, letter, Qt::AltModifier, QString(), false);
    QTest::simulateEvent(QApplication::focusWidget(), false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
}
} // namespace

void TestEntryPieces::altLetterLeavesTheFieldAsAClickDoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a click") << "click";
    QTest::newRow("Alt+S, S let go first") << "S up first";
    QTest::newRow("Alt+S, Alt let go first") << "Alt up first";
}

// A code typed, then the button's letter at once: the field is left first and takes the
// highlighted row, as a click on the button does, before the button acts; the releases that
// follow in the field the button gave the focus back to search nothing.
void TestEntryPieces::altLetterLeavesTheFieldAsAClickDoes()
{
    QFETCH(QString, how);
    LookupWindow w;
    auto *save = new QPushButton(QStringLiteral("保存(&S)"), &w.window);
    w.window.layout()->addWidget(save);
    QStringList pressed;
    QObject::connect(save, &QPushButton::clicked, [&] {
        pressed << w.supplier->text() + QLatin1Char('/') + QString::number(w.supplierId);
        w.supplier->setFocus();
    });
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    type(w.supplier, QStringLiteral("ab"));
    w.grid->SetRow(2);
    const int searches = w.searches;
    if (how == QLatin1String("click"))
        systemClick(save);
    else
        altLetter(Qt::Key_S, how == QLatin1String("Alt up first"));
    QTest::qWait(150); // a press shown before it acts would have acted by now
    QCOMPARE(pressed, QStringList{QStringLiteral("长安/13")});
    QCOMPARE(w.searches, searches);
    QCOMPARE(w.supplier->text(), QStringLiteral("长安"));
}

// A field whose leave step keeps the focus (it refuses what it holds) keeps the button from
// acting, whichever way it was pressed.
void TestEntryPieces::altLetterStopsAtAFieldThatKeepsTheFocus()
{
    LookupWindow w;
    auto *save = new QPushButton(QStringLiteral("保存(&S)"), &w.window);
    w.window.layout()->addWidget(save);
    int presses = 0;
    QObject::connect(save, &QPushButton::clicked, [&presses] { ++presses; });
    struct Refuse : QObject {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::FocusOut)
                static_cast<QWidget *>(watched)->setFocus();
            return false;
        }
    } refuse;
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    type(w.location, QStringLiteral("bad"));
    w.location->installEventFilter(&refuse);
    altLetter(Qt::Key_S);
    QTest::qWait(150);
    QCOMPARE(presses, 0);
    QVERIFY(w.location->hasFocus());
    w.location->removeEventFilter(&refuse);
    altLetter(Qt::Key_S);
    QCOMPARE(presses, 1);
}

void TestEntryPieces::cancelBlock_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("called");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("rows 2-4, 3 refused") << 4 << 2 << QStringList{QStringLiteral("c")} << QStringLiteral("2 ～ 4")
                                         << QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}
                                         << QStringList{QStringLiteral("a"), QStringLiteral("c")};
    QTest::newRow("one row") << 1 << 1 << QStringList{} << QStringLiteral("1")
                             << QStringList{QStringLiteral("a")}
                             << QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
}

void TestEntryPieces::cancelBlock()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, refused);
    QFETCH(QString, question);
    QFETCH(QStringList, called);
    QFETCH(QStringList, left);
    Options().ProtectByPSW = false;
    platform::ListGrid grid, copy;
    QPushButton cancel;
    NoteList notes(&grid, &copy, nullptr, &cancel, QStringLiteral("none"));
    fillGrid(grid, {"ID", "A", "B", "C", "D", "E"},
             {"a\t1\t\t\t\t", "b\t2\t\t\t\t", "c\t3\t\t\t\t", "d\t4\t\t\t\t"});
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(!cancel.isEnabled());
    // The block picked with the mouse: a click on its first row, Shift+click on its last.
    clickCell(&grid, from, 1);
    QVERIFY(cancel.isEnabled());
    if (to != from)
        clickCell(&grid, to, 1, Qt::ShiftModifier);
    QCOMPARE(grid.Row(), from);
    QCOMPARE(grid.RowSel(), to);
    m_fx->dialogs.answer(platform::Answer::Yes);
    QStringList seen;
    QVERIFY(notes.CancelBlock(1228, [&](int row) {
        const QString id = grid.TextMatrix(row, 0);
        seen << id;
        return !refused.contains(id);
    }));
    QCOMPARE(m_fx->dialogs.messages().first().text, GetText(5144) + question + GetText(1228));
    QCOMPARE(seen, called);
    QCOMPARE(gridColumn(grid, 0).mid(1), left);
    QVERIFY(!cancel.isEnabled());
}

void TestEntryPieces::cancelNeedsThePassword()
{
    Options().ProtectByPSW = true;
    CurrentUser().PasswordVerified = false;
    platform::ListGrid grid, copy;
    NoteList notes(&grid, &copy, nullptr, nullptr, QStringLiteral("none"));
    fillGrid(grid, {"ID", "A", "B", "C", "D", "E"}, {"a\t1\t\t\t\t"});
    grid.SetRow(1);
    // No answers to "No": nothing asked further.
    m_fx->dialogs.answer(platform::Answer::No);
    int calls = 0;
    QVERIFY(!notes.CancelBlock(1228, [&](int) { return ++calls > 0; }));
    m_fx->dialogs.answer(platform::Answer::Yes);
    QVERIFY(!notes.CancelBlock(1228, [&](int) { return ++calls > 0; }));
    QCOMPARE(calls, 0);
    QCOMPARE(m_fx->dialogs.messages().last().text, GetText(5050));
    QCOMPARE(m_fx->dialogs.messages().last().icon, platform::Icon::Critical);
    QCOMPARE(grid.Rows(), 2);
}

void TestEntryPieces::printCutsTheCopy()
{
    platform::ListGrid grid, copy;
    QLabel tip;
    QPushButton cancel;
    NoteList notes(&grid, &copy, &tip, &cancel, QStringLiteral("none"));
    int previews = 0;
    const auto preview = [&](QWidget *) { ++previews; };
    notes.Print(QStringLiteral("t"), QStringLiteral("ProductIn"), nullptr, preview); // blank copy
    QCOMPARE(previews, 0);
    db::ResultSet rows = StockConnection().query(QStringLiteral("SELECT * FROM TB_PRODUCT_IN"));
    notes.Show(rows, Money::fromUnits(12345), QStringLiteral("tip"));
    QCOMPARE(tip.text(), QStringLiteral("tip"));
    QCOMPARE(PrintRequest().Total, Money::fromUnits(12345));
    QVERIFY(copy.Cols() > 10);
    notes.Print(NotePrintTitle(20240105001, 5052, true, {}), QStringLiteral("ProductIn"), nullptr, preview);
    QCOMPARE(previews, 1);
    QCOMPARE(copy.Cols(), 10);
    QCOMPARE(PrintRequest().Grid, static_cast<platform::FlexGrid *>(&copy));
    QCOMPARE(PrintRequest().Title, GetText(5051) + QStringLiteral("20240105001") + GetText(5052));
    QCOMPARE(NotePrintTitle(20240105001, 5052, false, QStringLiteral("自定")), QStringLiteral("自定"));
}

QTEST_MAIN(TestEntryPieces)
#include "tst_entry_pieces.moc"
