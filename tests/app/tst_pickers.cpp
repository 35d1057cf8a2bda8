// Every "..." picker in the program, opened through its button in the running main window: a
// double-clicked row comes back into the field and the focus moves on; a list closed without a pick
// leaves the field as its preset says.
#include "app/window_table.h"
#include "catalogue/ui/frm_set_list.h"
#include "catalogue/ui/frm_set_product.h"
#include "core/commands.h"
#include "core/dispatcher.h"
#include "core/pick_result.h"
#include "core/settings.h"
#include "core/ui/widget_helpers.h"
#include "core/ui/window_registry.h"
#include "stockin/ui/frm_product_in.h"
#include "stockin/ui/frm_product_in_dia_out.h"
#include "stockin/ui/frm_product_in_from_po.h"
#include "stockout/ui/frm_product_out.h"
#include "stockout/ui/frm_product_out_batch.h"
#include "tests/support/grid_mouse.h"
#include "tests/app/program_window_support.h"
#include "tests/support/stock_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QWidget *WorkingWindow(FrmMain &main)
{
    // The list comes in creation order, so the last entry is the window opened most recently,
    // whether or not it is active. With no subwindow open the result is null, which Loaded() and
    // the callers have to allow for.
    const auto subs = main.mdiArea()->subWindowList();
    return subs.isEmpty() ? nullptr : subs.last()->widget();
}

// Runs f on the reference list that opens next, once it is the active modal window.
void OnNextList(std::function<void(FrmSetList *)> f)
{
    // Queue this before the click that opens the list: a modal list runs its own event loop inside
    // that click, and the timer fires there. While something else is the active modal window, such
    // as the in-then-out dialog, or nothing is, the check is queued again 10 ms later.
    QTimer::singleShot(10, qApp, [f] {
        if (auto *list = qobject_cast<FrmSetList *>(QApplication::activeModalWidget()))
            f(list);
        else
            OnNextList(f);
    });
}

// The window's first listing has run.
bool Loaded(QWidget *w)
{
    if (auto *in = qobject_cast<FrmProductIn *>(w))
        return in->loaded();
    if (auto *po = qobject_cast<FrmProductInFromPO *>(w))
        return po->loaded();
    if (auto *out = qobject_cast<LotEntryWindow *>(w))
        return out->loaded();
    if (auto *batch = qobject_cast<FrmProductOutBatch *>(w))
        return batch->loaded();
    // The catalogue is judged by its grid instead of a flag: row 0 is the heading, so more than
    // one row means data has arrived. A null or unrelated window fails every cast and counts as
    // not loaded.
    auto *catalogue = qobject_cast<FrmSetProduct *>(w);
    return catalogue && catalogue->grid()->Rows() > 1;
}

// A picker's three controls in its window.
struct Picker {
    QPushButton *button = nullptr;
    QLineEdit *field = nullptr;
    QWidget *next = nullptr;
};

// Turns a button number into the controls to check. The numbering differs by window, so a new
// picker needs its own mapping here as well as a row in the data table.
Picker Find(QWidget *w, const QString &window, int index)
{
    if (auto *p = qobject_cast<FrmSetProduct *>(w)) {
        // Button 2, for example, fills field 7. The same field is given as the next control
        // because here the focus is expected to end in the filled field itself.
        const int fields[] = {4, 5, 7, 8};
        return {p->fieldButton(index), p->field(fields[index]), p->field(fields[index])};
    }
    if (auto *in = qobject_cast<FrmProductIn *>(w)) {
        // The window passed in is the stock-in host, so only the name tells the dialog's pickers
        // from the host's own. Button 0 fills field 3 and leads to field 4; button 1 fills field 4
        // and leads to the OK button.
        if (window == QLatin1String("FrmProductInDiaOut")) {
            FrmProductInDiaOut &d = ProductInDiaOut();
            return {d.CmdAdd(index), d.CmbField(3 + index), index == 0 ? static_cast<QWidget *>(d.CmbField(4)) : d.OKButton()};
        }
        if (index == 0)
            return {in->CmdAdd(0), in->CmbField(3), in->CmbField(4)};
        if (index == 1)
            return {in->CmdAdd(1), in->CmbField(5), in->CmbField(6)};
        return {in->CmdAdd(2), in->CmbField(10), in->CmdSave()};
    }
    if (auto *po = qobject_cast<FrmProductInFromPO *>(w))
        return {po->CmdAdd(), po->CmbField(3), po->CmbField(4)};
    // Fields follow the button number: button 1 fills field 4 and moves on to field 5.
    if (auto *out = qobject_cast<LotEntryWindow *>(w))
        return {out->CmdAddButton(index), out->CmbField(3 + index), out->CmbField(4 + index)};
    if (auto *batch = qobject_cast<FrmProductOutBatch *>(w))
        return {batch->CmdAddButton(index), batch->CmbField(3 + index),
                index == 0 ? static_cast<QWidget *>(batch->CmbField(4)) : batch->CmbSN()};
    // The null button makes the caller skip both uses, and the empty outcome then fails its first
    // comparison.
    return {};
}

// What one use of a picker left behind.
struct Outcome {
    QString list;       // the list window that opened
    QString chosen;     // the name of the double-clicked row
    QString field;      // the field's text afterwards
    bool focusMoved = false;
    // Starts at the failing value, like focusMoved, so a picker that was never used cannot pass.
    bool pickModeAfter = true;
};

// Clicks the picker's button; in the list that opens, double-clicks data row `row` (0: closes the
// list with Esc instead).
Outcome Use(const Picker &p, int row)
{
    Outcome o;
    OnNextList([&o, row](FrmSetList *list) {
        o.list = list->objectName();
        if (row > 0) {
            // Read before the double-click, while the list is still open with its rows in place.
            o.chosen = list->grid()->TextMatrix(row, 2);
            doubleClickCell(list->grid(), row, 2);
            // A list that did not take the pick is closed, so the test goes on to fail.
            if (list->isVisible()) {
                // Replaces the row's name so that the comparison with the field fails; reject()
                // then ends the modal loop and lets the button click return.
                o.chosen = QStringLiteral("(not picked)");
                list->reject();
            }
        } else {
            QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
        }
    });
    QTest::mouseClick(p.button, Qt::LeftButton);
    o.field = p.field->text();
    // Asks the window for its own focus widget, which does not depend on that window being the
    // active one at this moment.
    o.focusMoved = p.next->window()->focusWidget() == p.next;
    o.pickModeAfter = PickMode();
    return o;
}

} // namespace

class TestPickers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void referenceListPickers_data();
    void referenceListPickers();
    void catalogueAsProductPicker();

private:
    // Opens the window that holds the picker through its command (the in-then-out dialog's host
    // for that dialog).
    QWidget *open(const QString &window);

    // Declared before the main window so that it is destroyed after it; cleanupTestCase() follows
    // the same order explicitly.
    std::unique_ptr<StockFixture> m_f;
    std::unique_ptr<FrmMain> m_main;
};

void TestPickers::initTestCase()
{
    m_f = std::make_unique<StockFixture>();
    // The tests double-click data row 2, so a list needs at least two rows. Units, storage
    // conditions, categories and locations get both of theirs here.
    for (const char *sql :
         {"INSERT INTO TB_UNIT (UnitID, Code, Unit) VALUES (1, 'H', '盒'), (2, 'P', '瓶')",
          "INSERT INTO TB_MANUFACTURER (ManufacturerID, Code, Manufacturer) VALUES (2, 'YLSW', '样例生物')",
          "INSERT INTO TB_STORAGECONDITION (StorageConditionID, Code, StorageCondition) VALUES (1, 'LC', '冷藏'), "
          "(2, 'CW', '常温')",
          "INSERT INTO TB_CATEGORY (CategoryID, Code, Category) VALUES (1, 'MY', '免疫'), (2, 'SH', '生化')",
          "UPDATE TB_PRODUCT SET UserID = 1",
          "INSERT INTO TB_LOCATION (LocationID, Code, Location) VALUES (1, 'BX1', '冰箱1'), (2, 'BX2', '冰箱2')"})
        m_f->exec(QLatin1String(sql));
    m_f->addPurchaseOrders();
    Options().BarCodeKind = QStringLiteral("1");
    m_main = std::make_unique<FrmMain>();
    QVERIFY(OpenProgram(*m_main));
}

void TestPickers::cleanup()
{
    UnloadForms();
    UnloadProductInDiaOut();
    // Waits until the old windows are really gone; otherwise WorkingWindow() could hand the next
    // row a leftover from this one.
    QTRY_VERIFY(m_main->mdiArea()->subWindowList().isEmpty());
}

void TestPickers::cleanupTestCase()
{
    m_main.reset();
    ClearWindowRegistry();
    m_f.reset();
}

QWidget *TestPickers::open(const QString &window)
{
    const QString host = window == QLatin1String("FrmProductInDiaOut") ? QStringLiteral("FrmProductIn") : window;
    if (host == QLatin1String("FrmProductOutBatch")) {
        // The batch window is reached through a button on the stock-out window, so that one is
        // opened first, and this inner call waits for its listing before the button is clicked.
        auto *out = qobject_cast<FrmProductOut *>(open(QStringLiteral("FrmProductOut")));
        if (!out)
            return nullptr;
        out->CmdBatchOutButton()->click();
    } else {
        // Command 7 opens the stock-in window that was used last.
        Options().InFromPO = false;
        for (const CommandInfo &c : Commands())
            if (QLatin1String(c.window) == host)
                DoIt(c.command);
    }
    QWidget *w = nullptr;
    (void)QTest::qWaitFor([&] {
        w = WorkingWindow(*m_main);
        // The class name is checked as well as the loading: after the batch button is clicked, the
        // stock-out window may still be the newest one for a while.
        return w && QLatin1String(w->metaObject()->className()) == host && Loaded(w);
    });
    return w;
}

void TestPickers::referenceListPickers_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("list");
    // A list closed without a pick: the field keeps its text, or is emptied (its preset is empty).
    QTest::addColumn<bool>("keepsText");
    // Button 1 of FrmProductIn is absent because it opens the product catalogue, which
    // catalogueAsProductPicker() covers.
    const struct {
        const char *window;
        int button;
        const char *list;
        bool keeps;
    } rows[] = {
        {"FrmSetProduct", 0, "FrmSetUnit", true},
        {"FrmSetProduct", 1, "FrmSetManufacturer", false},
        {"FrmSetProduct", 2, "FrmSetStorageCondition", true},
        {"FrmSetProduct", 3, "FrmSetCategory", true},
        {"FrmProductIn", 0, "FrmSetSupplier", false},
        {"FrmProductIn", 2, "FrmSetLocation", true},
        {"FrmProductInFromPO", 0, "FrmSetSupplier", false},
        {"FrmProductOut", 0, "FrmSetDepartment", true},
        {"FrmProductOut", 1, "FrmSetHandling", true},
        {"FrmProductScrap", 0, "FrmSetDepartment", true},
        {"FrmProductScrap", 1, "FrmSetHandling", true},
        {"FrmProductOutBatch", 0, "FrmSetDepartment", true},
        {"FrmProductOutBatch", 1, "FrmSetHandling", true},
        {"FrmProductInDiaOut", 0, "FrmSetDepartment", true},
        {"FrmProductInDiaOut", 1, "FrmSetHandling", true},
    };
    for (const auto &r : rows)
        QTest::addRow("%s %d", r.window, r.button)
            << QString::fromLatin1(r.window) << r.button << QString::fromLatin1(r.list) << r.keeps;
}

void TestPickers::referenceListPickers()
{
    QFETCH(QString, window);
    QFETCH(int, button);
    QFETCH(QString, list);
    QFETCH(bool, keepsText);
    QWidget *w = open(window);
    QVERIFY(w);

    Outcome picked, closed;
    QString typed;
    auto run = [&] {
        const Picker p = Find(w, window, button);
        if (!p.button)
            return;
        picked = Use(p, 2);
        // Typed over the picked name, so the second use shows whether closing the list kept this
        // text or emptied the field.
        typed = QStringLiteral("手输的值");
        p.field->setText(typed);
        closed = Use(p, 0);
    };
    if (window == QLatin1String("FrmProductInDiaOut")) {
        // The dialog is modal over the stock-in window: the pickers run inside it.
        QTimer::singleShot(10, qApp, [&] {
            run();
            // Closing the dialog ends its modal loop, which lets the click on the stock-in window
            // return.
            ProductInDiaOut().close();
        });
        // Returns only once the dialog has closed, so the timer has to be queued beforehand, and
        // both outcomes are filled in by the time they are compared.
        QTest::mouseClick(qobject_cast<FrmProductIn *>(w)->CmdOutIm(), Qt::LeftButton);
    } else {
        run();
    }

    QCOMPARE(picked.list, list);
    QVERIFY(!picked.chosen.isEmpty());
    QCOMPARE(picked.field, picked.chosen);
    QVERIFY(picked.focusMoved);
    QVERIFY(!picked.pickModeAfter);

    QCOMPARE(closed.list, list);
    // For button 0 of FrmProductOut the typed text must still be there; for button 0 of
    // FrmProductIn the field must be empty.
    QCOMPARE(closed.field, keepsText ? typed : QString());
    QVERIFY(closed.focusMoved);
    QVERIFY(!closed.pickModeAfter);
}

void TestPickers::catalogueAsProductPicker()
{
    auto *in = qobject_cast<FrmProductIn *>(open(QStringLiteral("FrmProductIn")));
    QVERIFY(in);
    // Text is put in first so that the empty field after the click proves the button cleared it.
    in->CmbField(5)->setText(QStringLiteral("尿素"));
    QTest::mouseClick(in->CmdAdd(1), Qt::LeftButton);
    QVERIFY(in->CmbField(5)->text().isEmpty());
    FrmSetProduct *catalogue = nullptr;
    // Unlike the reference lists, the catalogue does not hold up the click, so the test goes on at
    // once and polls for the window and at least two data rows.
    QTRY_VERIFY((catalogue = m_main->findChild<FrmSetProduct *>()) && catalogue->grid()->Rows() > 2);
    platform::ListGrid *grid = catalogue->grid();
    // Starts below the heading row. If the product is missing, the loop stops at Rows() and the
    // next check fails before any cell is clicked.
    int row = 1;
    while (row < grid->Rows() && grid->TextMatrix(row, 3) != QStringLiteral("葡萄糖测定试剂盒"))
        ++row;
    QVERIFY(row < grid->Rows());
    doubleClickCell(grid, row, 3);
    QCOMPARE(in->CmbField(5)->text(), QStringLiteral("葡萄糖测定试剂盒"));
    QCOMPARE(PickResult().ProductID, StockFixture::Glucose);
    // The catalogue may close only after control returns to the event loop, so its disappearance
    // is polled for before focus and pick mode are checked.
    QTRY_VERIFY(!m_main->findChild<FrmSetProduct *>());
    QCOMPARE(in->window()->focusWidget(), in->CmbField(6));
    QVERIFY(!PickMode());
}

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
