// The reference-list and laboratory windows offscreen: opened by their commands, add, edit, search,
// delete with their refusals, picking, the navigation bar, the remembered position and the export.
#include "catalogue/reference_lists.h"
#include "catalogue/ui/catalogue_windows.h"
#include "catalogue/ui/frm_set_company.h"
#include "catalogue/ui/frm_set_list.h"
#include "db/app_state.h"
#include "db/data_access.h"
#include "core/common.h"
#include "core/dispatcher.h"
#include "core/pick_result.h"
#include "core/pinyin.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "platform/list_grid.h"
#include "platform/scan_pace.h"
#include "tests/catalogue/catalogue_window_fixture.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/paced_keys.h"
#include "tests/support/real_boxes.h"
#include "tests/support/recording_host.h"
#include "tests/support/system_click.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Runs f on the modal window that opens next, once it is shown.
void OnNextModal(std::function<void(QWidget *)> f)
{
    QTimer::singleShot(0, qApp, [f] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            OnNextModal(f);
            return;
        }
        f(w);
    });
}

void ClickRow(platform::ListGrid *grid, int row) { clickCell(grid, row, shownCol(grid)); }

// The grid row whose name column holds the name; 0 when none does.
int RowNamed(platform::ListGrid *grid, const QString &name)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 2) == name)
            return r;
    return 0;
}

// A scanner: the digits at its speed, then its Enter.
void Scan(QWidget *field, const QString &code)
{
    QTest::keyClicks(field, code, {}, 3);
    QTest::keyClick(field, Qt::Key_Return);
}

// Typed as a user types it: Chinese through the input method.
void TypeText(QLineEdit *field, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

void DoubleClickRow(platform::ListGrid *grid, int row) { doubleClickCell(grid, row, shownCol(grid)); }

// The three windows with contact lines, each over one stored row shown in its edit panel: the
// lists' 华东医药 (number 90), the laboratory's 检验科 (number 1). Field k is the row's column k + 1.
class ContactWindow {
public:
    ContactWindow(const QString &window, StockFixture &f) : m_f(f)
    {
        if (window == QLatin1String("FrmSetCompany")) {
            m_table = QStringLiteral("TB_COMPANY");
            m_where = QStringLiteral("CompanyID=1");
            f.exec(QStringLiteral("INSERT INTO TB_COMPANY (CompanyID, CompanyName, PrintName, PostCode, Phone) "
                                  "VALUES (1, '检验科', '检验科', '100080', '010-6')"));
            auto *c = new FrmSetCompany(nullptr);
            m_dialog.reset(c);
            m_grid = c->grid();
            for (int k = 0; k < 11; ++k)
                m_fields.append(c->field(k));
        } else {
            const ReferenceList &list = *FindReferenceList(window);
            m_table = QLatin1String(list.table);
            m_where = QLatin1String(list.idColumn) + QStringLiteral("=90");
            f.exec(QStringLiteral("INSERT INTO %1 (%2, Code, %3, PostCode, Phone) VALUES (90, 'HDYY', '华东医药', '100080', '010-6')")
                       .arg(m_table, QLatin1String(list.idColumn), QLatin1String(list.nameColumn)));
            auto *l = new FrmSetList(list, nullptr);
            m_dialog.reset(l);
            m_grid = l->grid();
            for (int k = 0; k < EntryFieldCount(list); ++k)
                m_fields.append(l->field(k));
        }
    }
    // Shown, active, its row clicked.
    bool open()
    {
        m_dialog->show();
        QApplication::setActiveWindow(m_dialog.get());
        if (!QTest::qWaitForWindowActive(m_dialog.get()))
            return false;
        const int r = m_table == QLatin1String("TB_COMPANY") ? 1 : RowNamed(m_grid, QStringLiteral("华东医药"));
        if (r < 1)
            return false;
        ClickRow(m_grid, r);
        return m_fields.value(2) && !m_fields[2]->text().isEmpty();
    }
    QDialog *dialog() const { return m_dialog.get(); }
    QLineEdit *field(int k) const { return m_fields.value(k); }
    int fieldCount() const { return int(m_fields.size()); }
    // The stored row as the window's fields show it: column k + 1 for field k, "" for none.
    QStringList row() const
    {
        const db::ResultSet rs = m_f.rows(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(m_table, m_where));
        QStringList values;
        for (int k = 0; k < fieldCount() && !rs.rows.isEmpty(); ++k)
            values.append(rs.rows.first().value(k + 1).toString());
        return values;
    }
    // The row stored with value in field k's column, and listed again.
    void store(int k, const QString &value)
    {
        const QString column = m_f.rows(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(m_table)).names.value(k + 1);
        m_f.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE %3").arg(m_table, column, m_where), {value});
        if (auto *list = qobject_cast<FrmSetList *>(m_dialog.get()))
            list->RefreshShow();
        else
            static_cast<FrmSetCompany *>(m_dialog.get())->RefreshShow();
    }

private:
    StockFixture &m_f;
    QString m_table, m_where;
    std::unique_ptr<QDialog> m_dialog;
    platform::ListGrid *m_grid = nullptr;
    QList<QLineEdit *> m_fields;
};

const char *const ContactWindows[] = {"FrmSetManufacturer", "FrmSetSupplier", "FrmSetCompany"};
const char *const ContactLabels[] = {"邮政编码", "联系地址", "网址", "联系人", "职务", "Email", "电话号码", "传真号码", "移动电话"};

// The refusal of those scanned digits in contact line k.
QString ContactScanWords(int k, const QString &digits = QStringLiteral("6948926797540"))
{
    return ScanWords(QString::fromUtf8(ContactLabels[k - 2]), digits);
}

class ModalHost : public RecordingHost {
public:
    bool openWindow(const QString &name, WindowKind) override
    {
        opened << name;
        return OpenModalWindow(name, nullptr);
    }
};

} // namespace

class TestMasterDataWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LoadPinyinTable(); }
    void init()
    {
        m_f = std::make_unique<CatalogueWindowFixture>();
        platform::ForgetScans();
        SetShellHost(&m_host);
        m_host.opened.clear();
    }
    void cleanup()
    {
        SetShellHost(nullptr);
        m_f.reset();
    }

    void eachListOpensFromItsCommand()
    {
        for (const ReferenceList &list : ReferenceLists()) {
            QString title, panel, label;
            OnNextModal([&](QWidget *w) {
                auto *frm = qobject_cast<FrmSetList *>(w);
                QVERIFY(frm);
                title = frm->windowTitle();
                panel = frm->panel()->title();
                QCOMPARE(frm->grid()->ColWidth(0), 0);
                QCOMPARE(frm->exportButton() != nullptr, list.contacts);
                QCOMPARE(frm->focusWidget(), frm->field(1));
                frm->reject();
            });
            DoIt(list.command);
            QCOMPARE(m_host.opened.last(), QLatin1String(list.window));
            QCOMPARE(title, GetText(list.captionText));
            QCOMPARE(panel, GetText(list.addCaptionText));
        }
        // The laboratory details only for an administrator.
        m_f->signIn(StockFixture::Clerk);
        CurrentUser().UserRight = QString(35, QLatin1Char('1'));
        ApplyRights();
        DoIt(30);
        QCOMPARE(m_f->dialogs.messages().last().text, GetText(3364));
    }

    void addEditSearchAndDelete()
    {
        FrmSetList w(*FindReferenceList(QStringLiteral("FrmSetDepartment")), nullptr);
        w.show();
        QCOMPARE(w.grid()->Rows(), 4);
        // Add: the code follows the name; a typed code is kept.
        w.field(1)->setText(QStringLiteral("质控组"));
        QCOMPARE(w.field(0)->text(), QStringLiteral("ZKZ"));
        w.field(0)->setText(QStringLiteral("ZK1"));
        w.button(1)->click();
        QCOMPARE(m_f->value(QStringLiteral("SELECT Code || '|' || Department FROM TB_DEPARTMENT WHERE DepartmentID=4")).toString(),
                 QStringLiteral("ZK1|质控组"));
        QCOMPARE(w.grid()->Rows(), 5);
        QVERIFY(w.field(1)->text().isEmpty());

        // Search by code, then by name.
        w.search()->setText(QStringLiteral("zk"));
        QCOMPARE(w.grid()->Rows(), 2);
        QCOMPARE(w.grid()->TextMatrix(1, 2), QStringLiteral("质控组"));
        w.search()->setText(QStringLiteral("免疫"));
        QCOMPARE(w.grid()->TextMatrix(1, 2), QStringLiteral("免疫组"));

        // Edit: the clicked row, with its stored code.
        ClickRow(w.grid(), 1);
        QCOMPARE(w.field(0)->text(), QStringLiteral("MYZ"));
        QVERIFY(w.button(2)->isEnabled());
        QCOMPARE(w.panel()->title(), GetText(304));
        w.field(1)->setText(QStringLiteral("免疫室"));
        QVERIFY(!w.button(2)->isEnabled());
        w.field(0)->setText(QStringLiteral("MYS"));
        w.button(1)->click();
        QCOMPARE(m_f->value(QStringLiteral("SELECT Department FROM TB_DEPARTMENT WHERE DepartmentID=2")).toString(),
                 QStringLiteral("免疫室"));
        QCOMPARE(m_f->count(QStringLiteral("TB_DEPARTMENT")), 4);

        // Delete: No keeps, Yes removes.
        w.search()->setText(QStringLiteral("ZK1"));
        ClickRow(w.grid(), 1);
        m_f->dialogs.answer(platform::Answer::No);
        w.button(2)->click();
        QCOMPARE(m_f->count(QStringLiteral("TB_DEPARTMENT")), 4);
        m_f->dialogs.answer(platform::Answer::Yes);
        w.button(2)->click();
        QCOMPARE(m_f->count(QStringLiteral("TB_DEPARTMENT")), 3);
        QCOMPARE(w.panel()->title(), GetText(303));
    }

    void refusalsKeepTheFields()
    {
        FrmSetList w(*FindReferenceList(QStringLiteral("FrmSetManufacturer")), nullptr);
        w.show();
        // Referenced manufacturer: refused with its reason, nothing deleted.
        ClickRow(w.grid(), 1);
        w.button(2)->click();
        QCOMPARE(m_f->dialogs.messages().last().text, GetText(7101));
        QCOMPARE(m_f->count(QStringLiteral("TB_MANUFACTURER")), 1);

        // Width question answered Yes: nothing written, focus back in the name.
        w.button(0)->click();
        w.field(1)->setText(QStringLiteral("一二三四五"));
        m_f->dialogs.answer(platform::Answer::Yes);
        w.button(1)->click();
        QCOMPARE(m_f->count(QStringLiteral("TB_MANUFACTURER")), 1);
        QCOMPARE(w.field(1)->text(), QStringLiteral("一二三四五"));
        QCOMPARE(w.focusWidget(), w.field(1));

        // Without the right nothing is saved.
        CurrentUser().UserRight = QString(35, QLatin1Char('1'));
        CurrentUser().UserRight[20] = QLatin1Char('0');
        ApplyRights();
        w.button(1)->click();
        QCOMPARE(m_f->dialogs.messages().last().icon, platform::Icon::Critical);
        QCOMPARE(m_f->count(QStringLiteral("TB_MANUFACTURER")), 1);
    }

    void pickerReturnsOnlyToItsCaller()
    {
        // Opened from the menu while the catalogue picks a reagent: a double-click does nothing.
        PickMode() = true;
        PickResult().SupplierID = 7;
        OnNextModal([](QWidget *w) {
            auto *frm = qobject_cast<FrmSetList *>(w);
            DoubleClickRow(frm->grid(), 2);
            QVERIFY(frm->isVisible());
            frm->reject();
        });
        DoIt(25);
        QCOMPARE(PickResult().SupplierID, 7);
        QVERIFY(PickResult().Supplier.isEmpty());
        PickMode() = false;

        // Opened by a caller: the double-clicked row comes back into its field and the list closes.
        QLineEdit field;
        field.setText(QStringLiteral("示例供应商"));
        OnNextModal([](QWidget *w) {
            QVERIFY(PickMode());
            DoubleClickRow(qobject_cast<FrmSetList *>(w)->grid(), 2);
        });
        PickFromList(QStringLiteral("FrmSetSupplier"), &field, nullptr, nullptr);
        QCOMPARE(PickResult().SupplierID, 2);
        QCOMPARE(field.text(), QStringLiteral("样例供应商"));
        QVERIFY(!PickMode());

        // A list reached through the bar of a picker does not pick for it; the supplier field,
        // preset empty, is left empty.
        PickResult().Unit = QStringLiteral("盒");
        OnNextModal([](QWidget *w) {
            qobject_cast<MasterDataDialog *>(w)->navButton(0)->click();
            OnNextModal([](QWidget *units) {
                ExecuteSQL(QStringLiteral("INSERT INTO TB_UNIT (UnitID, Code, Unit) VALUES (1, 'P', '瓶')"));
                auto *frm = qobject_cast<FrmSetList *>(units);
                frm->RefreshShow();
                DoubleClickRow(frm->grid(), 1);
                frm->reject();
            });
        });
        PickFromList(QStringLiteral("FrmSetSupplier"), &field, nullptr, nullptr);
        QCOMPARE(PickResult().Unit, QStringLiteral("盒"));
        QCOMPARE(PickResult().SupplierID, 2);
        QCOMPARE(field.text(), QString());
    }

    void nameStaysInViewBesideLongCodes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("insert");
        QTest::newRow("suppliers") << "FrmSetSupplier"
                                   << "INSERT INTO TB_SUPPLIER (SupplierID, Code, Supplier) VALUES (9, ?, ?)";
        QTest::newRow("manufacturers") << "FrmSetManufacturer"
                                       << "INSERT INTO TB_MANUFACTURER (ManufacturerID, Code, Manufacturer) VALUES (9, ?, ?)";
    }
    void nameStaysInViewBesideLongCodes()
    {
        QFETCH(QString, window);
        QFETCH(QString, insert);
        ExecuteSQL(insert, {QStringLiteral("SUP-BJMMSWKJGFYXGS-HBFGS-2026-000123-ZZZZ"),
                            QStringLiteral("北京某某生物科技股份有限公司")});
        FrmSetList w(*FindReferenceList(window), nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        platform::ListGrid *grid = w.grid();
        const int viewport = grid->viewport()->width();
        // The name column starts well inside the list, so its first characters read.
        QVERIFY2(grid->columnViewportPosition(2) + viewport / 3 <= viewport,
                 qPrintable(QStringLiteral("name at %1 of %2").arg(grid->columnViewportPosition(2)).arg(viewport)));
        // A short code still reads whole.
        const QString shortCode = grid->TextMatrix(1, 1);
        QVERIFY(!shortCode.isEmpty());
        QVERIFY(grid->columnWidth(1) >= grid->fontMetrics().horizontalAdvance(shortCode));
    }

    void barSwitchesAtTheRememberedPlace()
    {
        // A clerk without the manufacturer right: its button is disabled; button 8 is refused.
        m_f->signIn(StockFixture::Clerk);
        CurrentUser().UserRight = QString(35, QLatin1Char('1'));
        CurrentUser().UserRight[20] = QLatin1Char('0');
        ApplyRights();
        Options().FormLeft = 1500;
        Options().FormTop = 1500;
        QStringList seen;
        OnNextModal([&](QWidget *w) {
            auto *frm = qobject_cast<MasterDataDialog *>(w);
            seen << frm->objectName();
            QVERIFY(!frm->navButton(1)->isEnabled());
            frm->navButton(8)->click();
            QVERIFY(frm->isVisible());
            frm->move(frm->pos() + QPoint(30, 40));
            frm->navButton(0)->click();
            OnNextModal([&](QWidget *next) {
                seen << next->objectName() << QString::number(next->pos().x()) + QLatin1Char(',') + QString::number(next->pos().y());
                qobject_cast<QDialog *>(next)->reject();
            });
        });
        DoIt(25);
        QCOMPARE(m_f->dialogs.messages().last().text, GetText(3364));
        QCOMPARE(seen.value(0), QStringLiteral("FrmSetSupplier"));
        QCOMPARE(seen.value(1), QStringLiteral("FrmSetUnit"));
        QCOMPARE(seen.value(2), QStringLiteral("130,140"));
        // Stored for the next start.
        QCOMPARE(GetSetting(QStringLiteral("FormLeft")), QStringLiteral("1950"));
        QCOMPARE(GetSetting(QStringLiteral("FormTop")), QStringLiteral("2100"));
    }

    void supplierExportHoldsTheContactColumnsEscaped()
    {
        FrmSetList w(*FindReferenceList(QStringLiteral("FrmSetSupplier")), nullptr);
        w.field(1)->setText(QStringLiteral("A&B <试剂>"));
        w.field(0)->setText(QStringLiteral("AB"));
        for (int k = 2; k <= 10; ++k)
            w.field(k)->setText(QStringLiteral("c%1").arg(k));
        m_f->dialogs.answer(platform::Answer::No); // the width question
        w.button(1)->click();
        QCOMPARE(m_f->value(QStringLiteral("SELECT Mobile FROM TB_SUPPLIER WHERE SupplierID=3")).toString(), QStringLiteral("c10"));
        w.Export();
        const QStringList files = QDir(m_f->path(QStringLiteral("Report"))).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile f(m_f->path(QStringLiteral("Report/") + files[0]));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray html = f.readAll();
        QVERIFY(html.contains("A&amp;B &lt;"));
        QVERIFY(!html.contains(">AB<") == false);
        for (int k = 2; k <= 10; ++k)
            QVERIFY(html.contains(QStringLiteral(">c%1<").arg(k).toLatin1()));
        QVERIFY(!html.contains(">3<")); // the number column stays out
    }

    void companySavesTheRowShown()
    {
        ExecuteSQL(QStringLiteral("INSERT INTO TB_COMPANY (CompanyID, CompanyName, PrintName) VALUES (3, '检验科 ', '检验科')"));
        FrmSetCompany w(nullptr);
        w.show();
        w.saveButton()->click();
        QCOMPARE(m_f->dialogs.messages().last().text, QStringLiteral("实验室不能为空！"));
        ClickRow(w.grid(), 1);
        QVERIFY(!w.field(0)->isEnabled());
        w.field(1)->setText(QStringLiteral(" 某医院检验科 "));
        w.field(7)->setText(QStringLiteral(" lab@example.org "));
        w.saveButton()->click();
        QCOMPARE(m_f->value(QStringLiteral("SELECT CompanyName || '|' || PrintName || '|' || Email FROM TB_COMPANY")).toString(),
                 QStringLiteral("检验科|某医院检验科|lab@example.org"));
        QCOMPARE(AppState().PrintName, QStringLiteral("某医院检验科"));
        QVERIFY(w.field(1)->text().isEmpty());
    }

    void failedSaveKeepsTheCaretAtTheNamesEnd_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::newRow("units") << "FrmSetUnit" << "TB_UNIT";
        QTest::newRow("suppliers") << "FrmSetSupplier" << "TB_SUPPLIER";
        QTest::newRow("manufacturers") << "FrmSetManufacturer" << "TB_MANUFACTURER";
        QTest::newRow("laboratory print name") << "FrmSetCompany" << "TB_COMPANY";
    }

    // A database error while saving: after its box the name (the laboratory's print name) has the
    // focus with the caret after its last character, nothing selected, and nothing is written.
    void failedSaveKeepsTheCaretAtTheNamesEnd()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        const bool company = window == QLatin1String("FrmSetCompany");
        std::unique_ptr<QDialog> w;
        QLineEdit *name = nullptr;
        QPushButton *save = nullptr;
        if (company) {
            ExecuteSQL(QStringLiteral("INSERT INTO TB_COMPANY (CompanyID, CompanyName, PrintName) VALUES (1, '检验科', '检验科')"));
            auto *c = new FrmSetCompany(nullptr);
            w.reset(c);
            name = c->field(1);
            save = c->saveButton();
        } else {
            auto *l = new FrmSetList(*FindReferenceList(window), nullptr);
            w.reset(l);
            name = l->field(1);
            save = l->button(1);
        }
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        if (company)
            ClickRow(static_cast<FrmSetCompany *>(w.get())->grid(), 1);
        const QString rows = QStringLiteral("SELECT count(*) || group_concat(%1, '|') FROM %2")
                                 .arg(company ? QStringLiteral("PrintName") : QStringLiteral("Code"), table);
        const QString before = m_f->value(rows).toString();
        m_f->execNative(QStringLiteral("CREATE TRIGGER no_save BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                            .arg(company ? QStringLiteral("UPDATE") : QStringLiteral("INSERT"), table));
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, QStringLiteral("Lab"));
        const QString typed = name->text();
        const QStringList boxes = withRealBoxes(w.get(), [save] { systemClick(save); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(m_f->value(rows).toString(), before);
        QVERIFY(name->hasFocus());
        QCOMPARE(name->text(), typed);
        QVERIFY2(!name->hasSelectedText(), qPrintable(name->selectedText()));
        QCOMPARE(name->cursorPosition(), typed.size());
    }


    void scanInANameOrCodeIsRefusedAndSelected_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("stored"); // the edited row's name; "" for add mode
        QTest::addColumn<QString>("typed");  // typed into the name in add mode
        QTest::addColumn<int>("scanned");    // the field the scan lands in: 1 name, 0 code
        QTest::addColumn<QString>("told");
        QTest::newRow("储存位置, edit, scan after the name")
            << "FrmSetLocation" << "常温货架A2" << "" << 1
            << "储存位置中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。";
        QTest::newRow("包装单位, add, scan in the code")
            << "FrmSetUnit" << "" << "盒" << 0 << "代码中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。";
        QTest::newRow("供应商, edit, scan after the code")
            << "FrmSetSupplier" << "华东医药" << "" << 0 << "代码中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。";
    }

    // A scan lands at the end of a name or in a code; its Enter walks on to 保存 and the next
    // Enter presses it. The save says why in words, nothing is written, and the scan's field has
    // the focus with its text selected for the next typing or scan to replace.
    void scanInANameOrCodeIsRefusedAndSelected()
    {
        QFETCH(QString, window);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(int, scanned);
        QFETCH(QString, told);
        const ReferenceList &list = *FindReferenceList(window);
        const QString rows = QStringLiteral("SELECT count(*) || '|' || group_concat(Code || '=' || %1, '|') FROM %2")
                                 .arg(QLatin1String(list.nameColumn), QLatin1String(list.table));
        if (!stored.isEmpty())
            m_f->exec(QStringLiteral("INSERT INTO %1 (%2, Code, %3) VALUES (90, ?, ?)")
                          .arg(QLatin1String(list.table), QLatin1String(list.idColumn), QLatin1String(list.nameColumn)),
                      {GetPinyinCode(stored), stored});
        const QString before = m_f->value(rows).toString();
        FrmSetList w(list, nullptr);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (!stored.isEmpty())
            ClickRow(w.grid(), RowNamed(w.grid(), stored));
        else
            TypeText(w.field(1), typed);
        QLineEdit *field = w.field(scanned);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
        if (stored.isEmpty())
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        const QString kept = field->selectedText().isEmpty() ? field->text() : QString();
        const QString code = QStringLiteral("6942447769772");
        Scan(field, code);
        // Through the contact fields where the list has them.
        for (int i = 0; i < 12 && m_f->dialogs.messages().isEmpty(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(MessageTexts(m_f->dialogs), QStringList{told});
        QCOMPARE(m_f->value(rows).toString(), before);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->text(), kept + code);
        QCOMPARE(field->selectedText(), field->text());
    }

    void digitsInANameOrCodeByTheirPace_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column"); // the list's name column
        QTest::addColumn<int>("k");          // the field typed into: 1 the name, 0 the code
        QTest::addColumn<QString>("name");   // the whole name: typed (k 1), or put in before the code
        QTest::addColumn<QString>("code");   // typed over the name's code (k 0)
        QTest::addColumn<QString>("stored"); // Code|name as saved by a person
        QTest::addColumn<QString>("told");   // at a scanner's pace
        QTest::addColumn<int>("gapMs");      // between the keys; 0: pasted with Ctrl+V
        QTest::addColumn<bool>("scan");
        // A staff number after a claimant, a mobile number for a supplier that is a person, a
        // catalogue number after a unit: what people put into these lists.
        const struct {
            const char *window, *table, *column, *name, *code, *label, *digits;
        } lists[] = {
            {"FrmSetUnit", "TB_UNIT", "Unit", "盒 05092744190", "H 05092744190", "包装单位", "05092744190"},
            {"FrmSetManufacturer", "TB_MANUFACTURER", "Manufacturer", "王工13812345678", "WG13812345678", "生产厂商",
             "13812345678"},
            {"FrmSetStorageCondition", "TB_STORAGECONDITION", "StorageCondition", "冷藏20150123", "LC20150123",
             "储存条件", "20150123"},
            {"FrmSetCategory", "TB_CATEGORY", "Category", "生化20150123", "SH20150123", "品项类别", "20150123"},
            {"FrmSetSupplier", "TB_SUPPLIER", "Supplier", "13812345678", "13812345678", "供应商", "13812345678"},
            {"FrmSetLocation", "TB_LOCATION", "Location", "冰箱20150123", "BX20150123", "储存位置", "20150123"},
            {"FrmSetDepartment", "TB_DEPARTMENT", "Department", "检验科20150123", "JYK20150123", "认领部门", "20150123"},
            {"FrmSetHandling", "TB_HANDLING", "Handling", "王工20150123", "WG20150123", "认领人", "20150123"},
        };
        const QString codeTold = QStringLiteral("代码中的 20150123 是扫描枪输入的，请检查是否误扫了条码。");
        for (const auto &l : lists) {
            const QString name = QString::fromUtf8(l.name);
            const QString nameStored = QString::fromUtf8(l.code) + QLatin1Char('|') + name;
            const QString nameTold = QString::fromUtf8(l.label) + QStringLiteral("中的 ") + QString::fromUtf8(l.digits)
                                     + QStringLiteral(" 是扫描枪输入的，请检查是否误扫了条码。");
            const auto row = [&](int k, const char *pace, int gapMs, bool scan) {
                QTest::addRow("%s, %s, %s", l.window, k == 1 ? "name" : "code", pace)
                    << QString::fromLatin1(l.window) << QString::fromLatin1(l.table) << QString::fromLatin1(l.column) << k
                    << (k == 1 ? name : QStringLiteral("王工")) << (k == 1 ? QString() : QStringLiteral("GH20150123"))
                    << (k == 1 ? nameStored : QStringLiteral("GH20150123|王工")) << (k == 1 ? nameTold : codeTold)
                    << gapMs << scan;
            };
            for (const TextPace &pace : TextPaces) {
                row(1, pace.name, pace.gapMs, pace.scan);
                row(0, pace.name, pace.gapMs, pace.scan);
            }
            row(1, "pasted", 0, false);
            row(0, "pasted", 0, false);
        }
    }

    // Eight digits or more in a new entry's name or code: typed at a person's pace or pasted they
    // are the person's, saved and read back as typed; at a scanner's pace the save refuses them in
    // words, selects them and stores nothing.
    void digitsInANameOrCodeByTheirPace()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, k);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, stored);
        QFETCH(QString, told);
        QFETCH(int, gapMs);
        QFETCH(bool, scan);
        const QString rows =
            QStringLiteral("SELECT count(*) || '|' || group_concat(Code || '=' || %1, '|') FROM %2").arg(column, table);
        const QString before = m_f->value(rows).toString();
        FrmSetList w(*FindReferenceList(window), nullptr);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QString entered = k == 1 ? name : code;
        if (k == 0)
            TypeText(w.field(1), name);
        QLineEdit *field = w.field(k);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        EnterAtPace(field, entered, gapMs);
        QCOMPARE(field->text(), entered);
        m_f->dialogs.answer(platform::Answer::No); // the width question: save it as it is
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        const QStringList said = MessageTexts(m_f->dialogs);
        if (!scan) {
            QVERIFY2(said.isEmpty() || said == QStringList{QStringLiteral("名称过长，打印时可能显示不全。\r\n\r\n名称最好不超过4个汉字（或8个字母、数字）。是否返回修改？")},
                     qPrintable(said.join(QLatin1Char('/'))));
            QCOMPARE(m_f->value(QStringLiteral("SELECT Code || '|' || %1 FROM %2 WHERE %1=?").arg(column, table), {name})
                         .toString(),
                     stored);
            QVERIFY(w.field(1)->text().isEmpty());
            return;
        }
        QCOMPARE(said, QStringList{told});
        QCOMPARE(m_f->value(rows).toString(), before);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), entered);
    }

    void eightDigitsAreNoNameInAnyList_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("told");
        const char *lists[][3] = {{"FrmSetUnit", "TB_UNIT", "包装单位"},
                                  {"FrmSetManufacturer", "TB_MANUFACTURER", "生产厂商"},
                                  {"FrmSetStorageCondition", "TB_STORAGECONDITION", "储存条件"},
                                  {"FrmSetCategory", "TB_CATEGORY", "品项类别"},
                                  {"FrmSetSupplier", "TB_SUPPLIER", "供应商"},
                                  {"FrmSetLocation", "TB_LOCATION", "储存位置"},
                                  {"FrmSetDepartment", "TB_DEPARTMENT", "认领部门"},
                                  {"FrmSetHandling", "TB_HANDLING", "认领人"}};
        for (const auto &l : lists)
            QTest::newRow(l[0]) << QString::fromLatin1(l[0]) << QString::fromLatin1(l[1])
                                << QString::fromUtf8(l[2]) + QStringLiteral("中的 69424477 是扫描枪输入的，请检查是否误扫了条码。");
    }

    // Eight digits are a scan too, and refused before the width question: answered 否, that
    // question would let a name through that a 13-digit scan's 是 stops.
    void eightDigitsAreNoNameInAnyList()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QString, told);
        const qint64 before = m_f->count(table);
        FrmSetList w(*FindReferenceList(window), nullptr);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        m_f->dialogs.answer(platform::Answer::No);
        w.field(1)->setFocus();
        QTest::keyClicks(w.field(1), QStringLiteral("69424477"), {}, 3);
        QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(m_f->dialogs.messages().value(0).text, told);
        QCOMPARE(m_f->count(table), before);
        QCOMPARE(w.field(1)->selectedText(), QStringLiteral("69424477"));
    }

    // The laboratory's print name takes the names' rule too: a scan after it is refused.
    void scanAfterThePrintNameIsRefused()
    {
        ExecuteSQL(QStringLiteral("INSERT INTO TB_COMPANY (CompanyID, CompanyName, PrintName) VALUES (1, '检验科', '检验科')"));
        FrmSetCompany w(nullptr);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        ClickRow(w.grid(), 1);
        QLineEdit *name = w.field(1);
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
        QTest::keyClicks(name, QStringLiteral("6942447769772"), {}, 3);
        QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(MessageTexts(m_f->dialogs),
                 QStringList{QStringLiteral("打印名称中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。")});
        QCOMPARE(m_f->value(QStringLiteral("SELECT PrintName FROM TB_COMPANY")).toString(), QStringLiteral("检验科"));
        QCOMPARE(name->selectedText(), QStringLiteral("检验科6942447769772"));
    }

    void contactLines_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("k");          // the contact's field: 2 邮政编码 … 10 移动电话
        QTest::addColumn<QString>("before"); // words a user types before the digits
        QTest::addColumn<QString>("digits"); // what a scanner sends
        QTest::addColumn<QString>("after");  // words a user types after them
        QTest::addColumn<bool>("refused");
        const QString scan = QStringLiteral("6948926797540");
        for (const char *window : ContactWindows) {
            for (int k = 2; k <= 10; ++k)
                QTest::addRow("%s, %s, a scan", window, ContactLabels[k - 2]) << window << k << "" << scan << "" << true;
            QTest::addRow("%s, 联系人, a scan after a name", window) << window << 5 << "陈工" << scan << "" << true;
            QTest::addRow("%s, 联系地址, words around eight scanned digits", window)
                << window << 3 << "北京市海淀区中关村大街27号（总机 " << "62345678" << "）" << true;
            QTest::addRow("%s, Email, a scanned QQ number and its mail host", window)
                << window << 7 << "" << "12345678" << "@qq.com" << true;
            QTest::addRow("%s, 邮政编码 in words", window) << window << 2 << "邮编 100080" << "" << "" << false;
        }
    }

    // Every contact line refuses digits a scanner put into it, alone or between words, the
    // telephone, fax and mobile lines too: refused when the field is left (its Enter) with the
    // entry selected, and again at the save, which stores nothing. What passes is saved into its
    // own column alone.
    void contactLines()
    {
        QFETCH(QString, window);
        QFETCH(int, k);
        QFETCH(QString, before);
        QFETCH(QString, digits);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        ContactWindow w(window, *m_f);
        QVERIFY(w.open());
        const QStringList stored = w.row();
        QCOMPARE(stored.size(), 11);
        QLineEdit *field = w.field(k);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        TypeAsPerson(before, field);
        TypeAsScanner(digits, field);
        TypeAsPerson(after, field);
        const QString entered = before + digits + after;
        QCOMPARE(field->text(), entered);
        QTest::keyClick(field, Qt::Key_Return); // the scanner's, or the user's to move on
        if (!refused) {
            QVERIFY2(MessageTexts(m_f->dialogs).isEmpty(), qPrintable(MessageTexts(m_f->dialogs).join(QLatin1Char('\n'))));
            QVERIFY(!field->hasFocus());
            QTest::keyClick(w.dialog(), Qt::Key_S, Qt::AltModifier);
            QVERIFY2(MessageTexts(m_f->dialogs).isEmpty(), qPrintable(MessageTexts(m_f->dialogs).join(QLatin1Char('\n'))));
            QStringList saved = stored;
            saved[k] = entered.trimmed();
            QCOMPARE(w.row(), saved);
            return;
        }
        const QString told = ContactScanWords(k, digits);
        QCOMPARE(MessageTexts(m_f->dialogs), QStringList{told});
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), entered);
        QTest::keyClick(w.dialog(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(MessageTexts(m_f->dialogs), (QStringList{told, told}));
        QCOMPARE(w.row(), stored);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), entered);
    }

    void personsDigitsInContactLines_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<int>("gapMs"); // 0: pasted
        QTest::addColumn<bool>("scan");
        const struct {
            int k;
            const char *entered;
            const char *what;
        } entries[] = {
            {5, "13812345678", "a mobile number as 联系人"},
            {7, "123456789", "a QQ number as Email"},
            {7, "12345678", "an eight-digit QQ number as Email"},
            {2, "941031234", "a nine-digit post code"},
            {8, "02168889999", "a telephone number"},
            {10, "13812345678", "a mobile number as 移动电话"},
        };
        for (const char *window : ContactWindows)
            for (const auto &e : entries) {
                for (const TextPace &pace : TextPaces)
                    QTest::addRow("%s, %s, %s", window, e.what, pace.name)
                        << window << e.k << e.entered << pace.gapMs << pace.scan;
                QTest::addRow("%s, %s, pasted", window, e.what) << window << e.k << e.entered << 0 << false;
            }
    }

    // A person's own digits in a contact line, typed at a person's pace or pasted, are saved and
    // read back; the same digits at a scanner's pace are a scan alone: refused when the field is
    // left and again at the save, nothing stored.
    void personsDigitsInContactLines()
    {
        QFETCH(QString, window);
        QFETCH(int, k);
        QFETCH(QString, entered);
        QFETCH(int, gapMs);
        QFETCH(bool, scan);
        ContactWindow w(window, *m_f);
        QVERIFY(w.open());
        const QStringList stored = w.row();
        QLineEdit *field = w.field(k);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        EnterAtPace(field, entered, gapMs);
        QCOMPARE(field->text(), entered);
        QTest::keyClick(field, Qt::Key_Tab);
        if (!scan) {
            QVERIFY2(MessageTexts(m_f->dialogs).isEmpty(), qPrintable(MessageTexts(m_f->dialogs).join(QLatin1Char('\n'))));
            QVERIFY(w.dialog()->focusWidget() != field); // Tab moved on
            QTest::keyClick(w.dialog(), Qt::Key_S, Qt::AltModifier);
            QVERIFY2(MessageTexts(m_f->dialogs).isEmpty(), qPrintable(MessageTexts(m_f->dialogs).join(QLatin1Char('\n'))));
            QStringList saved = stored;
            saved[k] = entered;
            QCOMPARE(w.row(), saved);
            return;
        }
        const QString told = ContactScanWords(k, entered);
        QCOMPARE(MessageTexts(m_f->dialogs), QStringList{told});
        QCOMPARE(w.dialog()->focusWidget(), field);
        QTest::keyClick(w.dialog(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(MessageTexts(m_f->dialogs), (QStringList{told, told}));
        QCOMPARE(w.row(), stored);
        QCOMPARE(field->selectedText(), entered);
    }

    void storedDigitsPassUnchanged_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("k");
        QTest::newRow("供应商, 邮政编码") << "FrmSetSupplier" << 2;
        QTest::newRow("厂商, 联系人") << "FrmSetManufacturer" << 5;
        QTest::newRow("实验室, 打印名称") << "FrmSetCompany" << 1;
        QTest::newRow("实验室, 邮政编码") << "FrmSetCompany" << 2;
    }

    // A row an older database left with digits alone in a contact line or the laboratory's print
    // name: its field left by Tab says nothing and the focus moves on, and another change saves,
    // even when the same digits are scanned over the stored ones.
    void storedDigitsPassUnchanged()
    {
        QFETCH(QString, window);
        QFETCH(int, k);
        const QString digits = QStringLiteral("6948926797540");
        ContactWindow w(window, *m_f);
        w.store(k, digits);
        QVERIFY(w.open());
        const QStringList stored = w.row();
        QCOMPARE(stored.value(k), digits);
        QLineEdit *field = w.field(k);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        TypeAsScanner(digits, field);
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY2(MessageTexts(m_f->dialogs).isEmpty(), qPrintable(MessageTexts(m_f->dialogs).join(QLatin1Char('\n'))));
        QCOMPARE(w.dialog()->focusWidget(), w.field(k + 1));
        QLineEdit *phone = w.field(8);
        QTest::mouseClick(phone, Qt::LeftButton);
        QTest::keyClick(phone, Qt::Key_A, Qt::ControlModifier);
        TypeAsPerson(QStringLiteral("021-68889999"), phone);
        QTest::keyClick(w.dialog(), Qt::Key_S, Qt::AltModifier);
        QVERIFY2(MessageTexts(m_f->dialogs).isEmpty(), qPrintable(MessageTexts(m_f->dialogs).join(QLatin1Char('\n'))));
        QStringList saved = stored;
        saved[8] = QStringLiteral("021-68889999");
        QCOMPARE(w.row(), saved);
    }

    void twoRefusedContactLinesKeepTheProgramStanding_data()
    {
        QTest::addColumn<bool>("escape"); // else the window's close box
        QTest::newRow("then Esc") << true;
        QTest::newRow("then the close box") << false;
    }

    // Two contact lines of a new supplier hold refused scans: the first was left by a click on
    // 保存. Moving between them, by a click or by Tab, brings one box each move and the focus back
    // into the field left; the program stands. The user empties a field and moves on, or closes
    // the window; nothing is stored.
    void twoRefusedContactLinesKeepTheProgramStanding()
    {
        QFETCH(bool, escape);
        FrmSetList w(*FindReferenceList(QStringLiteral("FrmSetSupplier")), nullptr);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const qint64 before = m_f->count(QStringLiteral("TB_SUPPLIER"));
        QLineEdit *post = w.field(2), *address = w.field(3);
        const QString postRefused = ContactScanWords(2), addressRefused = ContactScanWords(3, QStringLiteral("6901234567892"));
        QCOMPARE(withRealBoxes(&w, [&] {
                     systemClick(post);
                     TypeAsScanner(QStringLiteral("6948926797540"), post);
                     QTest::keyClick(post, Qt::Key_Tab);
                 }),
                 QStringList{postRefused});
        QCOMPARE(w.focusWidget(), post);
        QCOMPARE(withRealBoxes(&w, [&] { systemClick(w.button(1)); }), QStringList{QStringLiteral("供应商不能为空！")});
        QCOMPARE(withRealBoxes(&w, [&] {
                     systemClick(address);
                     TypeAsScanner(QStringLiteral("6901234567892"), address);
                     QTest::keyClick(address, Qt::Key_Tab);
                 }),
                 QStringList{addressRefused});
        QCOMPARE(w.focusWidget(), address);
        // Back to the post code by a click, by Shift+Tab, and on by Tab: each a box, the address kept.
        QCOMPARE(withRealBoxes(&w, [&] { systemClick(post); }), QStringList{addressRefused});
        QCOMPARE(w.focusWidget(), address);
        QCOMPARE(withRealBoxes(&w, [&] { QTest::keyClick(address, Qt::Key_Backtab, Qt::ShiftModifier); }),
                 QStringList{addressRefused});
        QCOMPARE(w.focusWidget(), address);
        QCOMPARE(withRealBoxes(&w, [&] { QTest::keyClick(address, Qt::Key_Tab); }), QStringList{addressRefused});
        QCOMPARE(w.focusWidget(), address);
        QCOMPARE(address->selectedText(), QStringLiteral("6901234567892"));
        // Emptied, the address lets the focus go; the post code still holds its scan.
        QCOMPARE(withRealBoxes(&w, [&] {
                     QTest::keyClick(address, Qt::Key_Backspace);
                     systemClick(post);
                 }),
                 QStringList{});
        QCOMPARE(w.focusWidget(), post);
        QCOMPARE(withRealBoxes(&w, [&] { QTest::keyClick(post, Qt::Key_Tab); }), QStringList{postRefused});
        QCOMPARE(w.focusWidget(), post);
        if (escape)
            QTest::keyClick(post, Qt::Key_Escape);
        else
            w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(MessageTexts(m_f->dialogs), QStringList{});
        QCOMPARE(m_f->count(QStringLiteral("TB_SUPPLIER")), before);
    }

private:
    std::unique_ptr<CatalogueWindowFixture> m_f;
    ModalHost m_host;
};

QTEST_MAIN(TestMasterDataWindows)
#include "tst_master_data_windows.moc"
