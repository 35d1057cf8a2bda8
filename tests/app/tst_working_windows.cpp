// Every working window, opened through its command and closed through each of its close paths,
// leaves no frame behind: choosing the command again shows exactly one frame with the window in it.
#include "app/window_table.h"
#include "core/commands.h"
#include "core/dispatcher.h"
#include "core/texts.h"
#include "core/settings.h"
#include "core/ui/window_registry.h"
#include "core/common.h"
#include "stockin/ui/frm_product_in.h"
#include "stockin/ui/frm_product_in_from_po.h"
#include "stockout/ui/frm_product_out.h"
#include "stockout/ui/frm_product_out_batch.h"
#include "tests/app/program_window_support.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/stock_fixture.h"
#include "platform/item_grid.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

namespace {

// The frames standing in the main window: the class of each one's window, "" for an empty frame.
QStringList Frames(FrmMain &main)
{
    QStringList frames;
    // Hidden frames are skipped, so a frame that has been closed but not yet destroyed isn't
    // counted here. Tests that must rule those out as well look at subWindowList() directly.
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
        if (!sub->isHidden())
            frames << (sub->widget() ? QString::fromLatin1(sub->widget()->metaObject()->className()) : QString());
    return frames;
}

// Unlike Frames, this counts hidden frames too: it returns null when there is no frame and also
// when a hidden one lingers beside the visible one. Callers therefore test the result or retry
// until it is set.
QMdiSubWindow *OnlyFrame(FrmMain &main)
{
    const auto list = main.mdiArea()->subWindowList();
    return list.size() == 1 ? list.first() : nullptr;
}

// The button is recognised by its caption, text 5011, not by object name. isVisible() also
// requires each parent to be shown, so a close button on a tab that isn't in front is not found
// and the result is null.
QAbstractButton *CloseButton(QWidget *window)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->text() == GetText(5011) && b->isVisible())
            return b;
    return nullptr;
}

// The commands whose window has a close button: the catalogue's at least.
QList<int> WindowsWithACloseButton()
{
    // The catalogue is in the list before any window is looked at. If its close button
    // disappeared, its "button" row would still be made and would fail with "no close button"
    // instead of silently dropping out.
    QList<int> commands{int(Command::SetProduct)};
    LookAtWindows([&commands](FrmMain &, int command, const QString &, QWidget *w) {
        if (CloseButton(w) && !commands.contains(command))
            commands << command;
    });
    return commands;
}

// A window's export buttons, however they read.
QList<QPushButton *> ExportButtons(QWidget *window)
{
    // Hidden buttons are included on purpose, since one may stand on a tab that isn't in front.
    // Matching by tooltip as well as by the caption's first character means a button with a wrong
    // caption is still found, so the caption comparison can fail on it.
    QList<QPushButton *> buttons;
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->toolTip() == QStringLiteral("导出为HTML格式文档") || b->text().startsWith(QStringLiteral("导")))
            buttons << b;
    return buttons;
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row. Each run
// builds its own StockFixture and FrmMain, so rows don't share a main window.
class TestWorkingWindows : public QObject {
    Q_OBJECT
private slots:
    void everyClosePathLeavesNoFrame_data();
    void everyClosePathLeavesNoFrame();
    void closingTakesNothingFromALookupField_data();
    void closingTakesNothingFromALookupField();
    void aRefusedSwitchKeepsTheWindowAndItsTyping_data();
    void aRefusedSwitchKeepsTheWindowAndItsTyping();
    void exportButtonsShowTheirWholeCaption_data();
    void exportButtonsShowTheirWholeCaption();
    void toolbarPressesTheCurrentWindowsCommand();
    void longNamesLeaveTheColumnsReadTogetherInView_data();
    void longNamesLeaveTheColumnsReadTogetherInView();
};

void TestWorkingWindows::everyClosePathLeavesNoFrame_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("path");
    // Worked out once before the loop, because it walks through the windows and the answer serves
    // each row.
    const QList<int> withButton = WindowsWithACloseButton();
    for (const CommandInfo &c : Commands()) {
        if (c.kind != WindowKind::Child)
            continue;
        // Only "button" starts with 'b', so the first letter is enough to tell the path that needs
        // a close button from the three that apply to any child window. A command without the
        // button gets three rows instead of four.
        for (const char *path : {"button", "Esc", "frame", "another command"})
            if (*path != 'b' || withButton.contains(int(c.command)))
                QTest::addRow("%d %s", int(c.command), path) << int(c.command) << QString::fromLatin1(path);
    }
}

void TestWorkingWindows::everyClosePathLeavesNoFrame()
{
    QFETCH(int, command);
    QFETCH(QString, path);
    // The fixture is declared before the main window, so it is destroyed after it and outlives the
    // windows that work on its data.
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));

    DoIt(command);
    QTRY_COMPARE(Frames(main).size(), 1);
    const QString window = Frames(main).first();
    QVERIFY(!window.isEmpty());
    // Frames has already seen one visible frame, so a null here means a hidden one stands beside
    // it.
    QMdiSubWindow *sub = OnlyFrame(main);
    QVERIFY(sub);

    // The other command must differ from the one under test, or nothing would be replaced: 14 is
    // paired with 15, and any other command, 15 included, with 14.
    const int other = command == 14 ? 15 : 14;
    if (path == QLatin1String("button")) {
        QAbstractButton *close = CloseButton(sub->widget());
        QVERIFY2(close, "no close button");
        close->click();
    } else if (path == QLatin1String("Esc")) {
        // The key has to arrive where a user's would, at the focused widget inside the window. If
        // the focus is elsewhere it is moved in first; if no widget has it even then, the window
        // itself receives the key.
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !sub->widget()->isAncestorOf(focus)) {
            sub->widget()->setFocus();
            focus = QApplication::focusWidget();
        }
        QTest::keyClick(focus ? focus : sub->widget(), Qt::Key_Escape);
    } else if (path == QLatin1String("frame")) {
        sub->close();
    } else {
        // There is one frame both before and after the switch, so the count alone proves nothing
        // and the class is compared too. The second window is then unloaded so that the checks
        // below, shared by the four paths, can expect an empty main window.
        DoIt(other);
        QTRY_COMPARE(Frames(main).size(), 1);
        QVERIFY(Frames(main).first() != window);
        UnloadForms();
    }
    // Two separate conditions: no visible frame, and then no frame at all, not even a hidden one
    // waiting to be deleted.
    QTRY_VERIFY(Frames(main).isEmpty());
    QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());

    // Comparing with a one-item list checks count and content together: a leftover empty frame
    // would add "" to the list, and a frame that lost its window would read "" instead of the
    // class name.
    DoIt(command);
    QTRY_COMPARE(Frames(main), QStringList{window});
    UnloadForms();
    ClearWindowRegistry();
}

void TestWorkingWindows::closingTakesNothingFromALookupField_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("path");
    // Each pair is a command and the index passed to CmbField() of the window it opens. With a
    // close button in each of the three windows, the eight pairs give 32 rows.
    const struct {
        Command command;
        int field;
    } fields[] = {
        {Command::ProductIn, 5},  {Command::ProductIn, 3},  {Command::ProductIn, 10},
        {Command::ProductOut, 5}, {Command::ProductOut, 3}, {Command::ProductOut, 4},
        {Command::ProductScrap, 5}, {Command::ProductScrap, 3},
    };
    const QList<int> withButton = WindowsWithACloseButton();
    for (const auto &f : fields)
        for (const char *path : {"Esc", "button", "frame", "another command"})
            if (*path != 'b' || withButton.contains(int(f.command)))
                QTest::addRow("%d field %d %s", int(f.command), f.field, path) << int(f.command) << f.field << QString::fromLatin1(path);
}

void TestWorkingWindows::closingTakesNothingFromALookupField()
{
    QFETCH(int, command);
    QFETCH(int, field);
    QFETCH(QString, path);
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));
    // With this option on, the stock-in command opens FrmProductInFromPO instead of FrmProductIn,
    // and the field numbers in the rows belong to the latter.
    Options().InFromPO = false;
    DoIt(command);
    QMdiSubWindow *sub = nullptr;
    // The assignment is repeated on each retry, so sub ends up as the single frame once it exists
    // and holds its window.
    QTRY_VERIFY((sub = OnlyFrame(main)) && sub->widget());
    QWidget *w = sub->widget();
    QLineEdit *edit = nullptr;
    if (auto *in = qobject_cast<FrmProductIn *>(w)) {
        QTRY_VERIFY(in->loaded());
        edit = in->CmbField(field);
    } else if (auto *out = qobject_cast<LotEntryWindow *>(w)) {
        QTRY_VERIFY(out->loaded());
        edit = out->CmbField(field);
    }
    QVERIFY(edit);
    // Counts rows in the tables a closing window might write to. A supplier added by accident, for
    // example, raises the first number by one and makes the later comparison fail.
    const auto rows = [&f] {
        return QList<qint64>{f.count(QStringLiteral("TB_SUPPLIER")), f.count(QStringLiteral("TB_LOCATION")),
                             f.count(QStringLiteral("TB_DEPARTMENT")), f.count(QStringLiteral("TB_HANDLING")),
                             f.count(QStringLiteral("TB_PRODUCT_OUT")), f.count(QStringLiteral("TB_PRODUCT_IN"))};
    };
    const QList<qint64> before = rows();
    // A name that matches nothing: leaving the field would ask to add it, or empty it.
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("qqzz"));
    QCOMPARE(edit->text(), QStringLiteral("qqzz"));
    // Taken after the typing, so that only messages raised by closing count against the test.
    const qsizetype asked = f.dialogs.messages().size();
    // With Yes as the answer, a question that should not appear would also go through and add its
    // record, so the row counts would show the mistake as well as the message count.
    f.dialogs.answer(platform::Answer::Yes);

    if (path == QLatin1String("Esc"))
        QTest::keyClick(edit, Qt::Key_Escape);
    else if (path == QLatin1String("button")) {
        QAbstractButton *close = CloseButton(w);
        QVERIFY2(close, "no close button");
        // A mouse click, not click(), because a real press can move the focus from the field to
        // the button, and leaving the field is what might trigger the question.
        QTest::mouseClick(close, Qt::LeftButton);
    }
    else if (path == QLatin1String("frame"))
        sub->close();
    else
        DoIt(command == int(Command::ProductIn) ? Command::QueryIn : Command::ProductIn);
    // sub may already be deleted, so its address is only looked up in the list and never followed.
    // The list need not be empty: on the "another command" path the new window's frame is in it.
    QTRY_VERIFY(!main.mdiArea()->subWindowList().contains(sub));
    QCOMPARE(f.dialogs.messages().size(), asked);
    QCOMPARE(rows(), before);
    UnloadForms();
    ClearWindowRegistry();
}

void TestWorkingWindows::aRefusedSwitchKeepsTheWindowAndItsTyping_data()
{
    QTest::addColumn<QString>("window");
    // Rights are numbered from 1. The fields are CmbField() indexes that get text typed into them
    // before the switch is attempted.
    QTest::addColumn<int>("right");
    QTest::addColumn<QList<int>>("fields");
    // The buttons inside a working window that open another one, and the right that one needs.
    QTest::newRow("从订单入库") << QStringLiteral("FrmProductIn") << 33 << QList<int>{6, 8};
    QTest::newRow("转到常规入库") << QStringLiteral("FrmProductInFromPO") << 4 << QList<int>{4};
    QTest::newRow("批量出库") << QStringLiteral("FrmProductOut") << 6 << QList<int>{2, 6};
    QTest::newRow("单个出库") << QStringLiteral("FrmProductOutBatch") << 6 << QList<int>{2};
}

void TestWorkingWindows::aRefusedSwitchKeepsTheWindowAndItsTyping()
{
    QFETCH(QString, window);
    QFETCH(int, right);
    QFETCH(QList<int>, fields);
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));
    // The option decides which of the two stock-in windows the command opens. For the stock-out
    // rows it is simply false.
    Options().InFromPO = window == QLatin1String("FrmProductInFromPO");
    DoIt(window.startsWith(QLatin1String("FrmProductOut")) ? Command::ProductOut : Command::ProductIn);
    QMdiSubWindow *sub = nullptr;
    QTRY_VERIFY((sub = OnlyFrame(main)) && sub->widget());
    // The batch window is reached from the single stock-out window, by its own button and while
    // the right is still granted. Its frame has to be fetched again afterwards, as the earlier
    // pointer belonged to the window it replaced.
    if (window == QLatin1String("FrmProductOutBatch")) {
        auto *out = qobject_cast<FrmProductOut *>(sub->widget());
        QVERIFY(out);
        QTRY_VERIFY(out->loaded());
        QTest::mouseClick(out->CmdBatchOutButton(), Qt::LeftButton);
        QTRY_COMPARE(Frames(main), QStringList{window});
        QTRY_VERIFY((sub = OnlyFrame(main)) && sub->widget());
    }
    QWidget *w = sub->widget();
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), window);
    // The four window classes each have their own CmbField(), so a function pointer lets the
    // typing and the final comparison be written once. The static_casts hold because each lambda
    // is chosen only after qobject_cast has confirmed the class.
    QLineEdit *(*field)(QWidget *, int) = nullptr;
    QAbstractButton *button = nullptr;
    if (auto *in = qobject_cast<FrmProductIn *>(w)) {
        QTRY_VERIFY(in->loaded());
        field = [](QWidget *x, int i) { return static_cast<FrmProductIn *>(x)->CmbField(i); };
        button = in->CmdInFromPO();
    } else if (auto *po = qobject_cast<FrmProductInFromPO *>(w)) {
        QTRY_VERIFY(po->loaded());
        field = [](QWidget *x, int i) { return static_cast<FrmProductInFromPO *>(x)->CmbField(i); };
        button = po->CmdCommonIn();
    } else if (auto *out = qobject_cast<FrmProductOut *>(w)) {
        QTRY_VERIFY(out->loaded());
        field = [](QWidget *x, int i) { return static_cast<FrmProductOut *>(x)->CmbField(i); };
        button = out->CmdBatchOutButton();
    } else if (auto *batch = qobject_cast<FrmProductOutBatch *>(w)) {
        QTRY_VERIFY(batch->loaded());
        field = [](QWidget *x, int i) { return static_cast<FrmProductOutBatch *>(x)->CmbField(i); };
        button = batch->CmdSaveButton();
    }
    QVERIFY(field && button);
    QStringList typed;
    for (int i : fields) {
        QLineEdit *edit = field(w, i);
        edit->setFocus();
        edit->clear();
        // Each field gets its own number, 706 for field 6 and 708 for field 8, so text that ended
        // up in the wrong field would be noticed.
        QTest::keyClicks(edit, QStringLiteral("%1").arg(700 + i));
        // Keeps what the field really shows, not what was typed, in case it alters its input.
        typed << edit->text();
    }

    // The right is taken away only now, since opening the window may need it too. Right 33 is the
    // character at index 32, and '0' refuses it.
    CurrentUser().UserRight[right - 1] = QLatin1Char('0');
    ApplyRights();
    const qsizetype before = f.dialogs.messages().size();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.dialogs.messages().size(), before + 1);
    QCOMPARE(f.dialogs.messages().last().text,
             GetText(6063) + QStringLiteral("：") + CurrentUser().UserName + QStringLiteral("，") + GetText(6064));
    // The expected state already holds, so a retrying check would pass at once. The wait gives a
    // delayed close or replacement time to happen before the checks.
    QTest::qWait(50);
    QCOMPARE(Frames(main), QStringList{window});
    // Same frame, not merely same class: a fresh window of this class would pass the line above
    // but would have lost the typing.
    QCOMPARE(OnlyFrame(main), sub);
    for (int k = 0; k < fields.size(); ++k)
        QCOMPARE(field(w, fields.at(k))->text(), typed.at(k));
    UnloadForms();
    ClearWindowRegistry();
}

void TestWorkingWindows::exportButtonsShowTheirWholeCaption_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    // Every window that exports to a web page reads 导出...; the catalogue, the laboratory's details
    // and the overview read 导出(&E). Any other window found with an export button gets its row too.
    QList<std::pair<QString, QString>> rows;
    for (const char *w : {"FrmProductPO", "FrmQInventory", "FrmQIn", "FrmQOut", "FrmQScrap", "FrmQCancel", "FrmSetFridge"})
        rows.append({QString::fromLatin1(w), QStringLiteral("导出...")});
    for (const char *w : {"FrmQAll", "FrmSetProduct", "FrmSetCompany"})
        rows.append({QString::fromLatin1(w), QStringLiteral("导出(&E)")});
    LookAtWindows(
        [&rows](FrmMain &, int, const QString &name, QWidget *w) {
            // The name check keeps a window listed above from getting a second row with a
            // different expected caption.
            if (!ExportButtons(w).isEmpty()
                && std::none_of(rows.begin(), rows.end(), [&name](const auto &r) { return r.first == name; }))
                rows.append({name, QStringLiteral("导出...")});
        },
        {QStringLiteral("FrmSetFridge"), QStringLiteral("FrmSetCompany")});
    for (const auto &[window, caption] : rows)
        QTest::newRow(qPrintable(window)) << window << caption;
}

// Every export button shows its whole caption: the text fits inside the button's frame.
void TestWorkingWindows::exportButtonsShowTheirWholeCaption()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));
    main.resize(1280, 800);
    QWidget *w = nullptr;
    std::unique_ptr<QWidget> dialog;
    // The settings windows, apart from the catalogue, are created directly and owned by dialog;
    // the others open as child windows of the main window, and w only points at them.
    if (window.startsWith(QLatin1String("FrmSet")) && window != QLatin1String("FrmSetProduct")) {
        dialog.reset(CreateRegisteredWindow(window, &main));
        w = dialog.get();
        QVERIFY(w);
        w->show();
    } else {
        QVERIFY(main.openWindow(window, WindowKind::Child));
        QTRY_VERIFY((w = main.workingWindow(window)));
    }
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::qWait(20);
    const QList<QPushButton *> buttons = ExportButtons(w);
    // Without this check the loop below would pass on a window that has no export button.
    QVERIFY2(!buttons.isEmpty(), "no export button");
    // A tab page's parent is the stack inside the QTabWidget, so the tab widget is the page's
    // grandparent. Climbing from the button to the window and selecting each such page brings the
    // button into view, nested tabs included.
    for (QPushButton *b : buttons) {
        // The fridge's second list stands on its own tab.
        for (QWidget *p = b->parentWidget(); p && p != w; p = p->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                tabs->setCurrentWidget(p);
        QTRY_VERIFY(b->isVisible());
        QCOMPARE(b->text(), caption);
        // The text as drawn, the access key's mark left out, with the icon beside it.
        QStyleOptionButton option;
        // initFrom() fills in only what all widgets share, such as rectangle and state, so caption
        // and icon are set by hand.
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        // TextShowMnemonic leaves the ampersand out of the measure, so 导出(&E) counts as 导出(E). An
        // icon adds its width and a gap of 4: one 16 pixels wide adds 20.
        int needed = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
        if (!b->icon().isNull())
            needed += b->iconSize().width() + 4;
        QVERIFY2(needed <= inside.width() && b->fontMetrics().height() <= inside.height(),
                 qPrintable(QStringLiteral("%1: %2x%3 needed in %4x%5").arg(b->text()).arg(needed)
                                .arg(b->fontMetrics().height()).arg(inside.width()).arg(inside.height())));
    }
    // The dialog goes first, while its parent main still exists; deleting it also takes it off
    // main's list of children, so it isn't deleted twice.
    dialog.reset();
    UnloadForms();
    ClearWindowRegistry();
}

// The toolbar shows pressed the button of the current working window's command, and only that one.
void TestWorkingWindows::toolbarPressesTheCurrentWindowsCommand()
{
    StockFixture f;
    FrmMain main;
    QVERIFY(OpenProgram(main));
    Options().InFromPO = false;
    auto *bar = main.findChild<QToolBar *>(QStringLiteral("TbMaster"));
    QVERIFY(bar);
    // Returns the keys of the checked buttons in Toolbar() order. Comparing with a one-item list
    // therefore proves both that the right button is pressed and that no other is.
    const auto pressed = [&main] {
        QStringList keys;
        for (const ToolButtonInfo &b : Toolbar())
            if (QAction *a = main.toolButton(QLatin1String(b.key)); a && a->isChecked())
                keys << QLatin1String(b.key);
        return keys;
    };
    const auto click = [&](const char *key) {
        QTest::mouseClick(bar->widgetForAction(main.toolButton(QLatin1String(key))), Qt::LeftButton);
    };
    QCOMPARE(pressed(), QStringList());
    click("ProductIn");
    QTRY_COMPARE(pressed(), QStringList{"ProductIn"});
    // Opened from the menu, so the toolbar button must follow the window and not merely the click
    // on itself.
    main.menuItem(QStringLiteral("MNU_DO_ProductOut"))->trigger();
    QTRY_COMPARE(pressed(), QStringList{"ProductOut"});
    click("QOut");
    QTRY_COMPARE(pressed(), QStringList{"QOut"});
    click("QOut"); // the open window's button again: it stays pressed
    QTRY_COMPARE(pressed(), QStringList{"QOut"});
    // The catalogue opens beside the current window and becomes the current one.
    click("SetProduct");
    QTRY_COMPARE(pressed(), QStringList{"SetProduct"});
    // A window without a button of its own presses none.
    main.menuItem(QStringLiteral("MNU_QUERY_All"))->trigger();
    QTRY_COMPARE(pressed(), QStringList());
    click("ProductOut");
    QTRY_COMPARE(pressed(), QStringList{"ProductOut"});
    UnloadForms();
    QTRY_COMPARE(pressed(), QStringList());
    ClearWindowRegistry();
}

void TestWorkingWindows::longNamesLeaveTheColumnsReadTogetherInView_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<int>>("columns");
    // From an order: name, quantity and the tick; the lot list: name and amount in stock.
    QTest::newRow("stock-in from an order") << "FrmProductInFromPO" << QList<int>{4, 9, 16};
    QTest::newRow("stock-out lot list") << "FrmProductOut" << QList<int>{5, 10};
}

// In a window opened at 1280x800 with long reagent, manufacturer and supplier names, the columns
// a technician reads together stand in the grid's view without scrolling, and the supplier field
// shows its whole name.
void TestWorkingWindows::longNamesLeaveTheColumnsReadTogetherInView()
{
    QFETCH(QString, window);
    QFETCH(QList<int>, columns);
    StockFixture f;
    // The orders and long names go into the database before the main window exists, so the windows
    // read them from the start.
    f.addPurchaseOrders();
    const QString supplier = QStringLiteral("合肥博远医药科技发展有限责任公司");
    f.exec(QStringLiteral("UPDATE TB_SUPPLIER SET Supplier = ? WHERE SupplierID = 1"), {supplier});
    f.exec(QStringLiteral("UPDATE TB_MANUFACTURER SET Manufacturer = ? WHERE ManufacturerID = 1"),
           {QStringLiteral("西门子医学诊断产品（上海）有限公司 Siemens Healthcare Diagnostics Products GmbH")});
    f.exec(QStringLiteral("UPDATE TB_PRODUCT SET ProductName = ?, Specifications = ?, Code = ?, TenderCode = ? "
                          "WHERE ProductID IN (1, 5)"),
           {QStringLiteral("葡萄糖测定试剂盒（己糖激酶法）液体双试剂 全自动生化分析仪配套用"),
            QStringLiteral("R1: 4×60ml + R2: 2×30ml + 校准品 1×3ml"), QStringLiteral("PTTCDSJHJTMFYTSJ"),
            QStringLiteral("GD-ZB-2026-HC-000123")});
    const QString department = QStringLiteral("临床生化与免疫联合实验室（门诊楼三层）");
    f.exec(QStringLiteral("UPDATE TB_DEPARTMENT SET Department = ? WHERE DepartmentID = 2"), {department});
    FrmMain main;
    QVERIFY(OpenProgram(main));
    Options().ListPODateArea = 0;
    main.resize(1280, 800);
    QVERIFY(main.openWindow(window, WindowKind::Child));
    QWidget *w = nullptr;
    QTRY_VERIFY((w = main.workingWindow(window)));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTableView *grid = nullptr;
    // Faults in layout are gathered and reported together at the end, so one run names each column
    // that doesn't fit.
    QStringList problems;
    if (auto *in = qobject_cast<FrmProductInFromPO *>(w)) {
        QTRY_VERIFY(in->loaded());
        // The field must hold the long name before it is measured; this waits for the window to
        // fill it in.
        QTRY_COMPARE(in->CmbField(3)->text(), supplier);
        const QLineEdit *field = in->CmbField(3);
        // Where the field draws its text: inside its frame, less the two-pixel margin on each side.
        QStyleOptionFrame option;
        option.initFrom(field);
        // initFrom() doesn't set the frame width, and the style needs it to work out the contents
        // rectangle.
        option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        const int room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width() - 4;
        if (field->fontMetrics().horizontalAdvance(supplier) > room)
            problems << QStringLiteral("supplier %1 wide in %2").arg(field->fontMetrics().horizontalAdvance(supplier)).arg(room);
        platform::ListGrid *orders = in->GridShow();
        // Row 0 is the header. The order is found by its number in column 0 and clicked like a
        // user would, which fills the item grid; more than one row there means at least one item
        // has arrived.
        for (int r = 1; r < orders->Rows(); ++r)
            if (orders->TextMatrix(r, 0) == QString::number(StockFixture::OrderA))
                clickCell(orders, r, 1);
        QTRY_VERIFY(in->GridItemShow()->Rows() > 1);
        grid = in->GridItemShow();
    } else {
        auto *out = qobject_cast<FrmProductOut *>(w);
        QVERIFY(out);
        QTest::qWait(20); // the first queries after showing
        QTest::mouseClick(out->CmdAllProductButton(), Qt::LeftButton);
        QTRY_VERIFY(out->GridTip()->Rows() > 1);
        grid = out->GridTip();
    }
    QTest::qWait(20); // columns widen to their texts on the next turn
    // Column positions are relative to the scrolled view, so they only show what is visible at
    // first if the grid hasn't been scrolled.
    QCOMPARE(grid->horizontalScrollBar()->value(), 0);
    const int viewport = grid->viewport()->width();
    for (int c : columns) {
        // The whole column must fit, not just its start: in a view 900 wide, a column at 820 that
        // is 100 wide ends at 920 and is reported.
        const int left = grid->columnViewportPosition(c);
        if (grid->isColumnHidden(c) || left < 0 || left + grid->columnWidth(c) > viewport)
            problems << QStringLiteral("column %1 at %2..%3 of %4").arg(c).arg(left).arg(left + grid->columnWidth(c)).arg(viewport);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    if (auto *out = qobject_cast<FrmProductOut *>(w)) {
        // The departments then listed in the same grid keep none of the lot list's caps.
        QPushButton *departments = nullptr;
        for (QPushButton *b : out->findChildren<QPushButton *>())
            if (b->text().startsWith(QStringLiteral("认领部门")))
                departments = b;
        QVERIFY(departments);
        QTest::mouseClick(departments, Qt::LeftButton);
        platform::ListGrid *tip = out->GridTip();
        // The grid is reused, so its tag is what tells that the departments have replaced the
        // lots.
        QTRY_COMPARE(tip->Tag(), QStringLiteral("Department"));
        QVERIFY(tip->Rows() > 3 && tip->Cols() == 3);
        QTest::qWait(20);
        // Column 2 must have grown to the long department name; a width limit left over from the
        // lot list would keep it narrower.
        QVERIFY(tip->columnWidth(2) >= tip->fontMetrics().horizontalAdvance(department));
    }
    UnloadForms();
    ClearWindowRegistry();
}

// Creates the QApplication the widgets need and runs the slots. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWorkingWindows)
#include "tst_working_windows.moc"
