// The keys as a technician meets them in every window of the window table: Enter and keypad Enter
// in an entry field move the focus and press no button; Esc with an open calendar or drop-down in a
// stock window closes only that; every date picker is the one picker that a click never changes.
#include "app/window_table.h"
#include "catalogue/ui/frm_set_product.h"
#include "core/commands.h"
#include "core/dispatcher.h"
#include "core/texts.h"
#include "core/ui/widget_helpers.h"
#include "core/ui/window_registry.h"
#include "platform/date_edit.h"
#include "platform/list_grid.h"
#include "stockin/ui/frm_product_in_dia_out.h"
#include "stockin/ui/frm_product_in.h"
#include "stockout/ui/frm_product_out.h"
#include "stockout/ui/frm_product_out_batch.h"
#include "purchasing/ui/frm_product_po_add.h"
#include "core/ui/frm_login.h"
#include "core/ui/widget_helpers.h"
#include "core/settings.h"
#include "tests/app/program_window_support.h"
#include "tests/support/paced_keys.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/system_click.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// The entry fields, date pickers and combo boxes a user can reach, in the window's own controls.
QList<QWidget *> EntryFields(QWidget *window)
{
    QList<QWidget *> fields;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool entry = qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w)
                           || (qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractSpinBox *>(w->parentWidget())
                               && !qobject_cast<QComboBox *>(w->parentWidget()));
        if (!entry || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus || w->window() != window->window())
            continue;
        bool inGrid = false;
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inGrid = inGrid || qobject_cast<QAbstractItemView *>(p);
        if (!inGrid)
            fields << w;
    }
    return fields;
}

// Counts every press of a push button of the window.
struct ButtonWatch {
    int clicks = 0;
    QStringList pressed;
    explicit ButtonWatch(QWidget *window)
    {
        for (QAbstractButton *b : window->findChildren<QPushButton *>())
            QObject::connect(b, &QAbstractButton::clicked, [this, b] {
                ++clicks;
                pressed << b->text();
            });
    }
};

void EnterWalksWithoutPressing(QWidget *window)
{
    ButtonWatch watch(window);
    auto *dialog = qobject_cast<QDialog *>(window);
    int finished = 0;
    if (dialog)
        QObject::connect(dialog, &QDialog::finished, [&finished] { ++finished; });
    const QList<QWidget *> fields = EntryFields(window);
    for (QWidget *field : fields) {
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier)},
                                             std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
            if (!field->isVisible() || !field->isEnabled())
                continue;
            field->setFocus();
            QApplication::processEvents();
            if (!field->hasFocus())
                continue;
            QTest::keyClick(field, key, modifiers);
            QApplication::processEvents();
            const QString where = QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(field->metaObject()->className()),
                                                                 field->objectName(),
                                                                 modifiers ? QStringLiteral("keypad") : QString());
            QVERIFY2(watch.clicks == 0, qPrintable(where + QStringLiteral(" pressed ") + watch.pressed.join(u',')));
            QVERIFY2(!field->hasFocus(), qPrintable(where + QStringLiteral(" kept the focus")));
            QVERIFY2(finished == 0 && window->isVisible(), qPrintable(where + QStringLiteral(" closed the window")));
        }
    }
}

// Presses Enter in the focused control until a push button has the focus: the first button an
// Enter sequence from the field reaches, or null when the focus stops elsewhere.
QAbstractButton *ButtonEnterReaches(QWidget *field, QString *trail)
{
    field->setFocus();
    QApplication::processEvents();
    for (int i = 0; i < 40; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return nullptr;
        *trail += QString::fromLatin1(focus->metaObject()->className()) + u':' + focus->objectName() + u' ';
        if (auto *button = qobject_cast<QPushButton *>(focus))
            return button;
        QTest::keyClick(focus, Qt::Key_Return);
        QApplication::processEvents();
        if (QApplication::focusWidget() == focus)
            return nullptr;
    }
    return nullptr;
}

} // namespace

class TestWindowKeys : public QObject {
    Q_OBJECT
private slots:
    void enterOnlyMovesOn_data();
    void enterOnlyMovesOn();
    void inThenOutDialogEnterKeepsNoteNumber();
    void enterReachesTheBookingButton_data();
    void enterReachesTheBookingButton();
    void firstFocus_data();
    void firstFocus();
    void escClosesTheOpenPopupFirst_data();
    void escClosesTheOpenPopupFirst();
    void altLetterPressesTheWindowsButtonFirst_data();
    void altLetterPressesTheWindowsButtonFirst();
    void menusKeepTheirOtherLettersAndF10();
    void bookingLetterLeavesTheFieldFirst_data();
    void bookingLetterLeavesTheFieldFirst();
    void scanInANameFieldAddsNoName_data();
    void scanInANameFieldAddsNoName();
    void loneAltLeavesTheTypingInTheField_data();
    void loneAltLeavesTheTypingInTheField();
};

void TestWindowKeys::enterOnlyMovesOn_data()
{
    QTest::addColumn<QString>("window");
    QStringList names;
    for (const CommandInfo &c : Commands())
        if ((c.kind == WindowKind::Child || c.kind == WindowKind::Modal) && *c.window)
            names << QString::fromLatin1(c.window);
    for (const char *w : WorkingWindows())
        names << QString::fromLatin1(w);
    names << QStringLiteral("FrmLogin") << QStringLiteral("FrmCheckPSW") << QStringLiteral("FrmDBUpdate");
    names.removeDuplicates();
    // The password re-entry has 确定 as its default button, which Enter presses.
    names.removeAll(QStringLiteral("FrmCheckPSW"));
    for (const QString &n : names)
        QTest::newRow(qPrintable(n)) << n;
}

void TestWindowKeys::enterOnlyMovesOn()
{
    QFETCH(QString, window);
    StockFixture f;
    ClearWindowRegistry();
    RegisterWindows();
    FrmMain main;
    QVERIFY(OpenMainWindow(main));
    QWidget *w = CreateRegisteredWindow(window, &main);
    QVERIFY2(w, "not in the window table");
    w->show();
    QApplication::setActiveWindow(w->window());
    QTest::qWait(20); // the first queries after showing
    // Every date picker is the one picker: no step buttons for a click to hit.
    for (QDateEdit *d : w->findChildren<QDateEdit *>()) {
        QVERIFY(qobject_cast<platform::DateEdit *>(d));
        QCOMPARE(d->buttonSymbols(), QAbstractSpinBox::NoButtons);
    }
    EnterWalksWithoutPressing(w);
    delete w;
    ClearWindowRegistry();
}

// Enter in any field of the in-then-out dialog, its claimant field included (the next control is
// 新单号), neither accepts the dialog nor takes a new out note number.
void TestWindowKeys::inThenOutDialogEnterKeepsNoteNumber()
{
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenMainWindow(main));
    FrmProductInDiaOut dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    const QString number = dialog.CmbField(2)->text();
    EnterWalksWithoutPressing(&dialog);
    QCOMPARE(dialog.CmbField(2)->text(), number);
}

void TestWindowKeys::enterReachesTheBookingButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("button");          // the booking button's caption
    QTest::addColumn<QStringList>("ignored"); // search boxes, which book nothing
    const QStringList none;
    const QStringList search{QStringLiteral("CmbQ"), QStringLiteral("CmbCategory")};
    QTest::newRow("stock-in") << QStringLiteral("FrmProductIn") << 1212 << none;
    QTest::newRow("stock-in from orders") << QStringLiteral("FrmProductInFromPO") << 1212 << none;
    QTest::newRow("stock-out") << QStringLiteral("FrmProductOut") << 1307 << none;
    QTest::newRow("batch stock-out") << QStringLiteral("FrmProductOutBatch") << 1308 << none;
    QTest::newRow("scrap") << QStringLiteral("FrmProductScrap") << 1408 << none;
    QTest::newRow("purchase order generator") << QStringLiteral("FrmProductPO") << 1508 << none;
    QTest::newRow("catalogue") << QStringLiteral("FrmSetProduct") << 5009 << search;
    QTest::newRow("purchase combinations") << QStringLiteral("FrmSetGroup") << 5009 << search;
    QTest::newRow("in-then-out") << QStringLiteral("FrmProductInDiaOut") << 3705 << none;
}

// From every entry field of a window, Enter after Enter reaches the button that books or saves
// before any other: never 新单号, which would start a new note under the next scan.
void TestWindowKeys::enterReachesTheBookingButton()
{
    QFETCH(QString, window);
    QFETCH(int, button);
    QFETCH(QStringList, ignored);
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));
    QWidget *w = window == QLatin1String("FrmProductInDiaOut") ? new FrmProductInDiaOut
                                                                : CreateRegisteredWindow(window, &main);
    QVERIFY(w);
    w->show();
    QApplication::setActiveWindow(w->window());
    QTest::qWait(20);
    const QString booking = GetText(button);
    for (QWidget *field : EntryFields(w)) {
        if (!field->isVisible() || !field->isEnabled() || ignored.contains(field->objectName()))
            continue;
        QString trail;
        QAbstractButton *reached = ButtonEnterReaches(field, &trail);
        QVERIFY2(reached && reached->text() == booking,
                 qPrintable(QStringLiteral("%1 %2: %3 (%4)")
                                .arg(QString::fromLatin1(field->metaObject()->className()), field->objectName(),
                                     reached ? reached->text() : QStringLiteral("no button"), trail)));
    }
    delete w;
    ClearWindowRegistry();
}

void TestWindowKeys::firstFocus_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("state");
    QTest::newRow("sign-in, last user filled in: password") << QStringLiteral("FrmLogin") << QStringLiteral("last user");
    QTest::newRow("stock-in, supplier proposed: reagent") << QStringLiteral("FrmProductIn") << QString();
    QTest::newRow("stock-in, no earlier stock-in: supplier") << QStringLiteral("FrmProductIn") << QStringLiteral("empty");
    QTest::newRow("add products: search box") << QStringLiteral("FrmProductPOAdd") << QString();
}

// Each window opens where its user starts typing (the stock-out and scrap windows: their own test).
void TestWindowKeys::firstFocus()
{
    QFETCH(QString, window);
    QFETCH(QString, state);
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));
    if (state == QLatin1String("last user"))
        Options().LastUser = QStringLiteral("管理员");
    if (state == QLatin1String("empty"))
        f.exec(QStringLiteral("UPDATE TB_PRODUCT_IN SET Cancel=1"));
    QWidget *w = CreateRegisteredWindow(window, &main);
    QVERIFY(w);
    w->show();
    QApplication::setActiveWindow(w->window());
    QTest::qWait(20); // the first queries after showing
    QWidget *expected = nullptr;
    if (auto *login = qobject_cast<FrmLogin *>(w))
        expected = login->txtPassWord;
    else if (auto *in = qobject_cast<FrmProductIn *>(w))
        expected = in->CmbField(state.isEmpty() ? 5 : 3);
    else if (auto *add = qobject_cast<FrmProductPOAdd *>(w))
        expected = add->CmbQ();
    QVERIFY(expected);
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    delete w;
    ClearWindowRegistry();
}

namespace {

// The calendar a stock window's date picker opens, and a drop-down with something to offer.
QDateEdit *DatePicker(QWidget *window)
{
    for (QDateEdit *d : window->findChildren<QDateEdit *>())
        if (d->isVisible() && d->isEnabled() && d->calendarPopup())
            return d;
    return nullptr;
}

QComboBox *DropDown(QWidget *window)
{
    for (QComboBox *c : window->findChildren<QComboBox *>()) {
        if (!c->isVisible() || !c->isEnabled())
            continue;
        // A list read on first opening: read now, as the opening would.
        if (auto *lazy = dynamic_cast<LazyCombo *>(c))
            lazy->Fill();
        if (c->count() > 0)
            return c;
    }
    return nullptr;
}

// The stock windows, where a technician types between scans.
const QList<int> &StockCommands()
{
    static const QList<int> commands{int(Command::ProductIn),   int(Command::ProductInFromPO), int(Command::ProductOut),
                                     int(Command::ProductScrap), int(Command::CancelIn),        int(Command::CancelOut),
                                     int(Command::CancelScrap)};
    return commands;
}

} // namespace

void TestWindowKeys::escClosesTheOpenPopupFirst_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("popup");
    // Every stock window has its calendar, and every one but the stock-out window a drop-down with
    // something in it; any other stock window found with one gets its row too.
    QList<std::pair<int, QString>> rows;
    for (int c : StockCommands())
        rows.append({c, QStringLiteral("calendar")});
    for (int c : StockCommands())
        if (c != int(Command::ProductOut))
            rows.append({c, QStringLiteral("drop-down")});
    LookAtWindows([&rows](FrmMain &, int command, const QString &, QWidget *w) {
        if (!StockCommands().contains(command))
            return;
        if (DatePicker(w) && !rows.contains(std::pair{command, QStringLiteral("calendar")}))
            rows.append({command, QStringLiteral("calendar")});
        if (DropDown(w) && !rows.contains(std::pair{command, QStringLiteral("drop-down")}))
            rows.append({command, QStringLiteral("drop-down")});
    });
    for (const auto &[command, popup] : rows)
        QTest::addRow("%d %s", command, qPrintable(popup)) << command << popup;
}

// Esc with a calendar or a drop-down open closes only that: the window stays with what was typed.
void TestWindowKeys::escClosesTheOpenPopupFirst()
{
    QFETCH(int, command);
    QFETCH(QString, popup);
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));
    DoIt(command);
    QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 1);
    QWidget *window = main.mdiArea()->subWindowList().first()->widget();
    QTest::qWait(20);

    QWidget *opener = nullptr;
    if (popup == QLatin1String("calendar"))
        opener = DatePicker(window);
    else
        opener = DropDown(window);
    QVERIFY2(opener, popup == QLatin1String("calendar") ? "no date picker" : "no drop-down with something in it");
    // Something typed in another field (a drop-down's own text box counts), which Esc must leave.
    QLineEdit *typed = nullptr;
    for (QLineEdit *e : window->findChildren<QLineEdit *>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(e->parentWidget())
            && e->parentWidget() != opener)
            typed = e;
    QVERIFY2(typed, "no other field to type into");
    typed->setFocus();
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("LOT-0815"));
    QCOMPARE(typed->text(), QStringLiteral("LOT-0815"));

    opener->setFocus();
    if (popup == QLatin1String("calendar"))
        QTest::mouseClick(opener, Qt::LeftButton, {}, QPoint(opener->width() - 4, opener->height() / 2));
    else
        static_cast<QComboBox *>(opener)->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget *open = QApplication::activePopupWidget();
    QTest::keyClick(open->focusWidget() ? open->focusWidget() : open, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QApplication::processEvents();
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    QVERIFY(window->isVisible());
    QCOMPARE(typed->text(), QStringLiteral("LOT-0815"));
    UnloadForms();
    ClearWindowRegistry();
}

namespace {

// The letters of the main menu's titles (数据库(&D), 基础数据设置(&S) …).
QList<QKeySequence> MenuLetters(FrmMain &main)
{
    QList<QKeySequence> keys;
    for (QAction *a : main.menuBar()->actions())
        if (const QKeySequence k = QKeySequence::mnemonic(a->text()); !k.isEmpty())
            keys << k;
    return keys;
}

QWidget *OpenByCommand(FrmMain &main, int command)
{
    DoIt(command);
    if (!QTest::qWaitFor([&main] { return main.mdiArea()->activeSubWindow() != nullptr; }))
        return nullptr;
    QWidget *window = main.mdiArea()->activeSubWindow()->widget();
    QTest::qWait(20); // the first queries after showing
    // The focus in the window, where the technician works.
    if (!window->isAncestorOf(QApplication::focusWidget()))
        window->nextInFocusChain()->setFocus();
    return window;
}

} // namespace

void TestWindowKeys::altLetterPressesTheWindowsButtonFirst_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("button");
    // The stock windows' booking buttons share 基础数据设置(&S)'s letter; any other button of a
    // working window that shares a menu's letter gets its row too.
    QList<std::pair<int, QString>> rows{{int(Command::ProductIn), QStringLiteral("入库(&S)")},
                                        {int(Command::ProductInFromPO), QStringLiteral("入库(&S)")},
                                        {int(Command::ProductOut), QStringLiteral("常规出库(&S)")},
                                        {int(Command::ProductScrap), QStringLiteral("报损(&S)")}};
    LookAtWindows([&rows](FrmMain &main, int command, const QString &, QWidget *w) {
        const QList<QKeySequence> menuLetters = MenuLetters(main);
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled() && menuLetters.contains(QKeySequence::mnemonic(b->text()))
                && !rows.contains(std::pair{command, b->text()}))
                rows.append({command, b->text()});
    });
    for (const auto &[command, button] : rows)
        QTest::addRow("%d %s", command, qPrintable(button)) << command << button;
}

// A button of a working window whose letter is also a menu's: the first Alt+letter presses it and
// opens no menu.
void TestWindowKeys::altLetterPressesTheWindowsButtonFirst()
{
    QFETCH(int, command);
    QFETCH(QString, button);
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));
    QWidget *window = OpenByCommand(main, command);
    QVERIFY(window);
    QAbstractButton *b = nullptr;
    for (QAbstractButton *candidate : window->findChildren<QAbstractButton *>())
        if (candidate->text() == button && candidate->isVisible() && candidate->isEnabled())
            b = candidate;
    QVERIFY2(b, "no such button in the window");
    const QKeySequence key = QKeySequence::mnemonic(b->text());
    QVERIFY(MenuLetters(main).contains(key));
    // Counted only: what the button does is its window's own test.
    QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
    int presses = 0;
    QObject::connect(b, &QAbstractButton::clicked, [&presses] { ++presses; });
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(window->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key(key[0].key()), Qt::AltModifier);
    QTRY_COMPARE(presses, 1);
    QVERIFY2(!QApplication::activePopupWidget(), qPrintable(b->text()));
    UnloadForms();
    ClearWindowRegistry();
}

// The letters no working window's button uses still open their menu, and F10 reaches the menus.
void TestWindowKeys::menusKeepTheirOtherLettersAndF10()
{
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));
    QWidget *window = OpenByCommand(main, int(Command::ProductIn));
    QVERIFY(window);
    QList<QKeySequence> free = MenuLetters(main);
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisible())
            free.removeAll(QKeySequence::mnemonic(b->text()));
    QVERIFY(!free.isEmpty());
    QVERIFY(!main.menuBar()->activeAction());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY(main.menuBar()->activeAction());
    if (QApplication::activePopupWidget())
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(main.menuBar(), Qt::Key_Escape);
    QTRY_VERIFY(!main.menuBar()->activeAction());
    window->nextInFocusChain()->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(free.first()[0].key()), Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QCOMPARE(QKeySequence::mnemonic(main.menuBar()->activeAction()->text()), free.first());
    UnloadForms();
    ClearWindowRegistry();
}

namespace {

// The program at 1280×800, every button within reach of a click, and the named working window
// open in it with its first lists read; nullptr when it did not open.
QWidget *OpenAtFullSize(FrmMain &main, const QString &window)
{
    if (!OpenProgram(main))
        return nullptr;
    main.resize(1280, 800);
    if (!main.openWindow(window, WindowKind::Child) || !main.mdiArea()->activeSubWindow())
        return nullptr;
    QTest::qWait(20); // the first queries after showing
    return main.mdiArea()->activeSubWindow()->widget();
}

// Alt+letter as a quick hand (and xdotool) sends it: Alt and the letter go down in the focused
// field, Alt comes up first, then the letter, each release to whatever has the focus by then.
void altLetter(Qt::Key letter)
{
    QTest::keyPress(QApplication::focusWidget(), letter, Qt::AltModifier);
    QTest::simulateEvent(QApplication::focusWidget(), false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
    QTest::simulateEvent(QApplication::focusWidget(), false, letter, Qt::NoModifier, QString(), false);
}

} // namespace

void TestWindowKeys::bookingLetterLeavesTheFieldFirst_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("field");     // where the code is typed
    QTest::addColumn<QString>("typed"); // empty: the lot the all-reagents button took
    QTest::addColumn<bool>("byKey");    // the booking button's Alt+letter, or a click on it
    QTest::addColumn<QString>("sql");   // what was booked
    QTest::addColumn<QString>("booked");
    QTest::addColumn<QString>("shown"); // the field afterwards
    const QString inProduct = QStringLiteral("SELECT Group_Concat(ProductID) FROM TB_PRODUCT_IN WHERE InID > 3");
    const auto lotProduct = [](const char *table) {
        return QStringLiteral("SELECT Group_Concat(TB_PRODUCT_IN.ProductID) FROM %1 INNER JOIN TB_PRODUCT_IN ON "
                              "%1.InID = TB_PRODUCT_IN.InID")
            .arg(QLatin1String(table));
    };
    const auto department = [](const char *table) {
        return QStringLiteral("SELECT Group_Concat(Department) FROM %1").arg(QLatin1String(table));
    };
    const QString urea = QString::number(StockFixture::Urea);
    for (const bool byKey : {true, false}) {
        const char *how = byKey ? "Alt+letter" : "click";
        // The reagent's code typed and its row highlighted: that reagent is booked.
        QTest::addRow("stock-in, reagent code, %s", how)
            << "FrmProductIn" << 5 << "ns" << byKey << inProduct << urea << "";
        QTest::addRow("stock-out, reagent code, %s", how)
            << "FrmProductOut" << 5 << "ns" << byKey << lotProduct("TB_PRODUCT_OUT") << urea << "";
        QTest::addRow("scrap, reagent code, %s", how)
            << "FrmProductScrap" << 5 << "ns" << byKey << lotProduct("TB_PRODUCT_SCRAP") << urea << "";
        // A lot taken (%1), the focus in the reagent field: it goes out with the amount proposed and
        // the lot's price.
        QTest::addRow("stock-out, lot of the all-reagents list, %s", how)
            << "FrmProductOut" << 5 << "" << byKey
            << QStringLiteral("SELECT Group_Concat(o.InID || '/' || o.Amount || '/' || (o.UnitPrice = i.UnitPrice)) "
                              "FROM TB_PRODUCT_OUT o INNER JOIN TB_PRODUCT_IN i ON o.InID = i.InID")
            << "%1/1.0/1" << "";
        // The department's code typed: the line goes to the department's name.
        QTest::addRow("stock-out, department code, %s", how)
            << "FrmProductOut" << 3 << "myz" << byKey << department("TB_PRODUCT_OUT") << "免疫组" << "免疫组";
        QTest::addRow("scrap, department code, %s", how)
            << "FrmProductScrap" << 3 << "myz" << byKey << department("TB_PRODUCT_SCRAP") << "免疫组" << "免疫组";
        // The list shows departments, not the note's lines: nothing is issued, the name is taken.
        QTest::addRow("batch stock-out, department code, %s", how)
            << "FrmProductOutBatch" << 3 << "myz" << byKey << QStringLiteral("SELECT Count(*) FROM TB_PRODUCT_OUT")
            << "0" << "免疫组";
    }
}

// A code typed into a lookup field, then the window's booking button pressed at once by its
// letter: the field is left first, taking its highlighted row, exactly as a click on the button
// leaves it; the letter's and Alt's releases empty nothing.
void TestWindowKeys::bookingLetterLeavesTheFieldFirst()
{
    QFETCH(QString, window);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, byKey);
    QFETCH(QString, sql);
    StockFixture f;
    if (window == QLatin1String("FrmProductOutBatch"))
        f.addIn(StockFixture::Urea, 2, QDate(2025, 1, 1), QStringLiteral("20240105009"));
    FrmMain main;
    QWidget *w = OpenAtFullSize(main, window);
    QVERIFY(w);
    QLineEdit *lookup = nullptr;
    QPushButton *booking = nullptr;
    qint32 picked = 0;
    if (auto *in = qobject_cast<FrmProductIn *>(w)) {
        systemClick(in->CmbField(8));
        QTest::keyClicks(in->CmbField(8), QStringLiteral("3"));
        lookup = in->CmbField(field);
        booking = in->CmdSave();
    } else if (auto *out = qobject_cast<LotEntryWindow *>(w)) {
        lookup = out->CmbField(field);
        booking = out->CmdSaveButton();
        out->CmbField(4)->setText(QStringLiteral("张三"));
        if (field == 3) {
            // A lot taken first; then the department.
            systemClick(out->CmbField(5));
            QTest::keyClicks(out->CmbField(5), QStringLiteral("ns"));
            QTest::keyClick(out->CmbField(5), Qt::Key_Tab);
            QVERIFY(out->Picked().InID > 0);
        } else {
            out->CmbField(3)->setText(QStringLiteral("生化组"));
        }
        if (typed.isEmpty()) {
            // The all-reagents list by the same means: its first lot taken with the amount proposed.
            if (byKey)
                altLetter(Qt::Key(QKeySequence::mnemonic(out->CmdAllProductButton()->text())[0].key()));
            else
                systemClick(out->CmdAllProductButton());
            QVERIFY(out->Picked().InID > 0);
            picked = out->Picked().InID;
            QCOMPARE(out->CmbField(6)->text(), QStringLiteral("1"));
        }
    } else if (auto *batch = qobject_cast<FrmProductOutBatch *>(w)) {
        batch->CmbField(4)->setText(QStringLiteral("张三"));
        systemClick(batch->CmbSN());
        QTest::keyClicks(batch->CmbSN()->lineEdit(), QStringLiteral("20240105009"));
        lookup = batch->CmbField(field);
        booking = batch->CmdBatchOutButton();
    }
    QVERIFY(lookup && booking);
    if (!typed.isEmpty()) {
        systemClick(lookup);
        QTest::keyClicks(lookup, typed);
    }
    QVERIFY(lookup->hasFocus());
    if (byKey)
        altLetter(Qt::Key(QKeySequence::mnemonic(booking->text())[0].key()));
    else
        systemClick(booking);
    QTest::qWait(150); // a press shown before it acts would have acted by now

    QCOMPARE(MessageTexts(f.dialogs), QStringList());
    QFETCH(QString, booked);
    if (booked.contains(QLatin1String("%1")))
        booked = booked.arg(picked);
    QCOMPARE(f.value(sql).toString(), booked);
    QTEST(lookup->text(), "shown");
    UnloadForms();
    ClearWindowRegistry();
}

void TestWindowKeys::scanInANameFieldAddsNoName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("table"); // the list a new name would go to
    QTest::addColumn<QString>("label"); // the field's name in the refusal
    QTest::newRow("试剂入库, 供应商") << "FrmProductIn" << 3 << "TB_SUPPLIER" << "供应商";
    QTest::newRow("试剂入库, 储存位置") << "FrmProductIn" << 10 << "TB_LOCATION" << "储存位置";
    QTest::newRow("试剂库, 包装单位") << "FrmSetProduct" << 4 << "TB_UNIT" << "包装单位";
    QTest::newRow("试剂库, 生产厂商") << "FrmSetProduct" << 5 << "TB_MANUFACTURER" << "生产厂商";
    QTest::newRow("试剂库, 储存条件") << "FrmSetProduct" << 7 << "TB_STORAGECONDITION" << "储存条件";
    QTest::newRow("试剂库, 品项类别") << "FrmSetProduct" << 8 << "TB_CATEGORY" << "品项类别";
}

// Three scans back to back in a field that offers to add a new name: a name that holds a scan is
// refused in words, with no question for the next scan's Enter to answer, and the field keeps the
// focus with its text selected for the next scan to replace. Nothing is added and nothing booked.
void TestWindowKeys::scanInANameFieldAddsNoName()
{
    QFETCH(QString, window);
    QFETCH(int, field);
    QFETCH(QString, table);
    QFETCH(QString, label);
    StockFixture f;
    FrmMain main;
    QWidget *w = OpenAtFullSize(main, window);
    QVERIFY(w);
    QLineEdit *name = nullptr;
    if (auto *in = qobject_cast<FrmProductIn *>(w))
        name = in->CmbField(field);
    else if (auto *product = qobject_cast<FrmSetProduct *>(w))
        name = product->field(field);
    QVERIFY(name);
    const qint64 rows = f.count(table);
    const qint64 booked = f.count(QStringLiteral("TB_PRODUCT_IN")) + f.count(QStringLiteral("TB_PRODUCT"));
    systemClick(name);
    QVERIFY(name->hasFocus());
    const QStringList scans{QStringLiteral("6948926797540"), QStringLiteral("6913060912345"),
                            QStringLiteral("2612071000490")};
    for (const QString &code : scans) {
        const QString before = name->hasSelectedText() ? QString() : name->text();
        QTest::keyClicks(QApplication::focusWidget(), code, {}, 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(name->hasFocus(), qPrintable(code));
        QCOMPARE(name->text(), before + code);
        QCOMPARE(name->selectedText(), name->text());
        const platform::DialogCall told = f.dialogs.messages().last();
        QCOMPARE(told.text, ScanWords(label, code));
        QVERIFY(told.buttons != platform::Buttons::YesNo);
    }
    QCOMPARE(f.dialogs.messages().size(), 3);
    QCOMPARE(f.count(table), rows);
    QCOMPARE(f.count(QStringLiteral("TB_PRODUCT_IN")) + f.count(QStringLiteral("TB_PRODUCT")), booked);
    UnloadForms();
    ClearWindowRegistry();
}

void TestWindowKeys::loneAltLeavesTheTypingInTheField_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("byEsc"); // back from the menu bar by Esc, else by a second Alt
    for (const char *window : {"FrmProductOut", "FrmProductScrap", "FrmProductIn"}) {
        QTest::addRow("%s, back by Esc", window) << QString::fromLatin1(window) << true;
        QTest::addRow("%s, back by Alt", window) << QString::fromLatin1(window) << false;
    }
}

// Alt pressed and let go alone hands the keys to the menu bar. That is no leaving of the reagent
// field: its highlighted lot is not taken (the scans that followed ran menu commands, and the lot
// was lost), and Esc or a second Alt gives the field back with the typing as it was.
void TestWindowKeys::loneAltLeavesTheTypingInTheField()
{
    QFETCH(QString, window);
    QFETCH(bool, byEsc);
    StockFixture f;
    FrmMain main;
    QWidget *w = OpenAtFullSize(main, window);
    QVERIFY(w);
    QLineEdit *reagent = nullptr;
    QList<QLineEdit *> filled; // what a taken row would fill in
    if (auto *in = qobject_cast<FrmProductIn *>(w)) {
        reagent = in->CmbField(5);
        filled = {in->CmbField(6), in->CmbField(9)};
    } else if (auto *out = qobject_cast<LotEntryWindow *>(w)) {
        out->CmbField(3)->setText(QStringLiteral("生化组"));
        out->CmbField(4)->setText(QStringLiteral("张三"));
        reagent = out->CmbField(5);
        filled = {out->CmbField(6), out->CmbField(7)};
    }
    QVERIFY(reagent);
    const QList<QString> before = [&] {
        QList<QString> t;
        for (QLineEdit *e : filled)
            t << e->text();
        return t;
    }();
    systemClick(reagent);
    QTest::keyClicks(reagent, QStringLiteral("ns"));
    QCOMPARE(reagent->text(), QStringLiteral("ns"));

    QTest::keyClick(reagent, Qt::Key_Alt);
    QTRY_VERIFY(main.menuBar()->hasFocus());
    QCOMPARE(reagent->text(), QStringLiteral("ns"));
    for (int i = 0; i < filled.size(); ++i)
        QCOMPARE(filled[i]->text(), before[i]);

    if (byEsc) {
        QTest::keyClick(main.menuBar(), Qt::Key_Escape);
    } else {
        QTest::keyClick(main.menuBar(), Qt::Key_Alt);
    }
    QTRY_VERIFY(reagent->hasFocus());
    QCOMPARE(reagent->text(), QStringLiteral("ns"));
    QVERIFY(!reagent->hasSelectedText());
    QCOMPARE(reagent->cursorPosition(), 2);
    for (int i = 0; i < filled.size(); ++i)
        QCOMPARE(filled[i]->text(), before[i]);
    QCOMPARE(MessageTexts(f.dialogs), QStringList());
    UnloadForms();
    ClearWindowRegistry();
}

QTEST_MAIN(TestWindowKeys)
#include "tst_window_keys.moc"
