// The catalogue window offscreen: listing and search, add with every field, edit after a re-sort,
// copy, delete, the type-ahead with its new-entry question, and the product picker.
#include "catalogue/ui/catalogue_windows.h"
#include "catalogue/ui/frm_set_product.h"
#include "catalogue/ui/type_ahead.h"
#include "db/data_access.h"
#include "core/pick_result.h"
#include "core/pinyin.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/window_registry.h"
#include "platform/list_grid.h"
#include "platform/scan_pace.h"
#include "tests/catalogue/catalogue_window_fixture.h"
#include "tests/support/grid_mouse.h"
#include "tests/support/paced_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QApplication>
#include <QTest>

namespace {

struct StandIn : QObject, ProductPickTarget {
    void ProductPicked(qint32 id, const QString &name, const QString &unit, const std::optional<double> &price) override
    {
        picked = QStringLiteral("%1|%2|%3|%4").arg(id).arg(name, unit, price ? QString::number(*price) : QString());
    }
    QString picked;
};

int RowOf(platform::ListGrid *grid, const QString &name)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 3) == name)
            return r;
    return -1;
}

} // namespace

class TestCatalogueWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LoadPinyinTable(); }
    void init()
    {
        m_f = std::make_unique<CatalogueWindowFixture>();
        platform::ForgetScans();
        ExecuteSQL(QStringLiteral("UPDATE TB_PRODUCT SET UserID=1"));
        ExecuteSQL(QStringLiteral("INSERT INTO TB_UNIT (UnitID, Code, Unit) VALUES (1, 'H', '盒'), (2, 'P', '瓶')"));
        m_w = std::make_unique<FrmSetProduct>();
        m_w->show();
        QTRY_COMPARE(m_w->grid()->Cols(), 21);
        QCOMPARE(m_w->focusWidget(), m_w->field(2));
    }
    void cleanup()
    {
        m_w.reset();
        m_f.reset();
    }

    // A scan into 方法学 and Alt+S: refused in words and selected, nothing written. A package size
    // stored as digits alone, left as it is, saves with the reagent's other changes.
    void scanAsTheMethodologyIsRefused()
    {
        FrmSetProduct &w = *m_w;
        ExecuteSQL(QStringLiteral("UPDATE TB_PRODUCT SET Specifications='69424477' WHERE ProductID=1"));
        w.RefreshShow();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        clickCell(w.grid(), RowOf(w.grid(), QStringLiteral("葡萄糖测定试剂盒")), 3);
        QVERIFY(!w.addMode());
        QCOMPARE(w.field(3)->text(), QStringLiteral("69424477"));
        QLineEdit *method = w.field(13);
        QTest::mouseClick(method, Qt::LeftButton);
        QTest::keyClick(method, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(method, QStringLiteral("6942447769772"), {}, 3);
        QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(MessageTexts(m_f->dialogs),
                 QStringList{QStringLiteral("方法学中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。")});
        QVERIFY(method->hasFocus());
        QCOMPARE(method->selectedText(), QStringLiteral("6942447769772"));
        const QString stored = QStringLiteral("SELECT Specifications || '|' || ifnull(Methodology, '') FROM TB_PRODUCT WHERE ProductID=1");
        QCOMPARE(m_f->value(stored).toString(), QStringLiteral("69424477|"));

        QTest::keyClicks(method, QStringLiteral("ELISA"));
        QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(m_f->dialogs.messages().size(), 1);
        QCOMPARE(m_f->value(stored).toString(), QStringLiteral("69424477|ELISA"));
    }

    void scanAfterAPackageSizeOrMethodIsRefused_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("told"); // empty: saved as typed
        const QString within = QStringLiteral("中的 6901234567892 是扫描枪输入的，请检查是否误扫了条码。");
        QTest::newRow("包装规格, scan") << 3 << "2×50测试" << "6901234567892" << "包装规格" + within;
        QTest::newRow("包装规格, eight digits") << 3 << "2×50测试" << "12345678"
                                                << "包装规格中的 12345678 是扫描枪输入的，请检查是否误扫了条码。";
        QTest::newRow("包装规格, seven digits") << 3 << "2×50测试" << "1234567" << QString();
        QTest::newRow("方法学, scan") << 13 << "速率法" << "6901234567892" << "方法学" + within;
        // A short name asks nothing of its width: the scan after it reached the save.
        QTest::newRow("品项名称, scan") << 2 << "尿酸" << "6901234567892" << "品项名称" + within;
        QTest::newRow("品项名称, seven digits") << 2 << "尿酸" << "1234567" << QString();
    }
    // A scan after a reagent's name, package size or methodology, then 保存: refused in words,
    // selected, the reagent as it was. Seven digits after the words are typed.
    void scanAfterAPackageSizeOrMethodIsRefused()
    {
        QFETCH(int, index);
        QFETCH(QString, held);
        QFETCH(QString, digits);
        QFETCH(QString, told);
        FrmSetProduct &w = *m_w;
        clickCell(w.grid(), RowOf(w.grid(), QStringLiteral("葡萄糖测定试剂盒")), 3);
        QLineEdit *field = w.field(index);
        field->setText(held);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, field->height() / 2));
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, digits, {}, 3);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        const QString stored = QStringLiteral(
            "SELECT ProductName || '|' || Specifications || '|' || ifnull(Methodology, '') FROM TB_PRODUCT WHERE ProductID=1");
        if (told.isEmpty()) {
            QCOMPARE(MessageTexts(m_f->dialogs), QStringList());
            QStringList saved{QStringLiteral("葡萄糖测定试剂盒"), QStringLiteral("2×50ml"), QString()};
            saved[index == 2 ? 0 : index == 3 ? 1 : 2] = held + digits;
            QCOMPARE(m_f->value(stored).toString(), saved.join(QLatin1Char('|')));
            return;
        }
        QCOMPARE(MessageTexts(m_f->dialogs), QStringList{told});
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), held + digits);
        QCOMPARE(m_f->value(stored).toString(), QStringLiteral("葡萄糖测定试剂盒|2×50ml|"));
    }

    void digitsInATextFieldByTheirPace_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");  // after 尿素's value, at the field's end
        QTest::addColumn<QString>("stored"); // what the reagent's row shows of the field
        QTest::addColumn<QString>("list");   // the list a new name goes into; "" for the reagent's own texts
        QTest::addColumn<QString>("told"); // at a scanner's pace;
        QTest::addColumn<int>("gapMs");      // between the keys; 0: pasted with Ctrl+V
        QTest::addColumn<bool>("scan");
        struct Field {
            const char *name;
            int index;
            const char *typed;
            const char *stored;
            const char *list;
            const char *digits; // named when scanned
        };
        // The maker's catalogue number after the name, a lot's date after the package size, a
        // staff number or a mobile number after a listed name.
        const Field fields[] = {
            {"品项名称", 2, " 05092744190", "ProductName", "", "05092744190"},
            {"包装规格", 3, " 20150123", "Specifications", "", "20150123"},
            {"方法学", 13, "脲酶法20150123", "Methodology", "", "20150123"},
            {"包装单位", 4, "20150123", "Unit", "TB_UNIT", "20150123"},
            {"生产厂商", 5, " 13812345678",
             "(SELECT Manufacturer FROM TB_MANUFACTURER m WHERE m.ManufacturerID=p.ManufacturerID)", "TB_MANUFACTURER",
             "13812345678"},
            {"储存条件", 7, "冷藏20150123", "StorageCondition", "TB_STORAGECONDITION", "20150123"},
            {"品项类别", 8, "20150123", "Category", "TB_CATEGORY", "20150123"},
        };
        for (const Field &f : fields) {
            for (const TextPace &pace : TextPaces)
                QTest::addRow("%s, %s", f.name, pace.name) << f.index << QString::fromUtf8(f.typed) << QString::fromUtf8(f.stored)
                                                          << QString::fromUtf8(f.list)
                                                          << QString::fromUtf8(f.name) + QStringLiteral("中的 ")
                                                                 + QString::fromLatin1(f.digits)
                                                                 + QStringLiteral(" 是扫描枪输入的，请检查是否误扫了条码。")
                                                          << pace.gapMs << pace.scan;
            QTest::addRow("%s, pasted", f.name) << f.index << QString::fromUtf8(f.typed) << QString::fromUtf8(f.stored)
                                                << QString::fromUtf8(f.list) << QString() << 0 << false;
        }
    }

    // Eight digits or more after a reagent's text or in a listed name: typed at a person's pace or
    // pasted they are the person's (a new listed name after its question), saved and read back; at
    // a scanner's pace a listed name is refused when its field is left, every field at the save,
    // the digits selected and nothing stored.
    void digitsInATextFieldByTheirPace()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, list);
        QFETCH(QString, told);
        QFETCH(int, gapMs);
        QFETCH(bool, scan);
        FrmSetProduct &w = *m_w;
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        clickCell(w.grid(), RowOf(w.grid(), QStringLiteral("尿素")), 3);
        QVERIFY(!w.addMode());
        const QString row = QStringLiteral("SELECT ProductName || '|' || Specifications || '|' || Unit || '|' || ManufacturerID || "
                                           "'|' || ifnull(StorageCondition, '') || '|' || Category || '|' || "
                                           "ifnull(Methodology, '') || '|' || ifnull(EditTime, '') FROM TB_PRODUCT WHERE ProductID=4");
        const QString before = m_f->value(row).toString();
        const qint64 listed = list.isEmpty() ? 0 : m_f->count(list);
        QLineEdit *field = w.field(index);
        const QString entered = field->text() + typed;
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, field->height() / 2));
        QVERIFY(field->hasFocus());
        EnterAtPace(field, typed, gapMs);
        QCOMPARE(field->text(), entered);
        if (!list.isEmpty() && !scan)
            m_f->dialogs.answer(platform::Answer::Yes); // the new name is added to its list
        QTest::keyClick(field, Qt::Key_Tab);
        const QString widthQuestion = QStringLiteral("名称过长，打印时可能显示不全。\r\n\r\n试剂名称最好不超过12个汉字（或24个字母、数字）。是否返回修改？");
        if (scan && !list.isEmpty()) {
            QCOMPARE(MessageTexts(m_f->dialogs), QStringList{told});
            QVERIFY(field->hasFocus());
            QCOMPARE(field->selectedText(), entered);
        }
        if (index == 2)
            m_f->dialogs.answer(platform::Answer::No); // the width question: save it as it is
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        QStringList said = MessageTexts(m_f->dialogs);
        said.removeAll(widthQuestion);
        if (!scan) {
            for (const QString &text : said)
                QVERIFY2(!text.contains(QStringLiteral("误扫")), qPrintable(text));
            QCOMPARE(m_f->value(QStringLiteral("SELECT %1 FROM TB_PRODUCT p WHERE ProductID=4").arg(stored)).toString(), entered);
            if (!list.isEmpty())
                QCOMPARE(m_f->count(list), listed + 1);
            QVERIFY(w.addMode());
            return;
        }
        QVERIFY(!said.isEmpty());
        QCOMPARE(said.count(told), said.size());
        QCOMPARE(m_f->value(row).toString(), before);
        if (!list.isEmpty())
            QCOMPARE(m_f->count(list), listed);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), entered);
    }

    void listsAndSearches()
    {
        FrmSetProduct &w = *m_w;
        QCOMPARE(w.grid()->Rows(), 4);
        QCOMPARE(w.grid()->ColWidth(0), 0);
        QCOMPARE(w.grid()->TextMatrix(RowOf(w.grid(), QStringLiteral("总胆固醇")), 18), GetText(1564));
        QCOMPARE(w.exportGrid()->Cols(), 19);
        w.search()->setEditText(QStringLiteral("69076543"));
        QCOMPARE(w.grid()->Rows(), 2);
        QCOMPARE(w.grid()->TextMatrix(1, 3), QStringLiteral("尿素"));
        w.search()->setEditText(QStringLiteral("pttc"));
        QCOMPARE(w.grid()->TextMatrix(1, 3), QStringLiteral("葡萄糖测定试剂盒"));
        w.search()->setEditText(QStringLiteral("胆固"));
        QCOMPARE(w.grid()->TextMatrix(1, 3), QStringLiteral("总胆固醇"));
        w.search()->setEditText(QStringLiteral(" "));
        QCOMPARE(w.grid()->Rows(), 4);
        w.category()->setEditText(QStringLiteral("免疫"));
        QCOMPARE(w.grid()->Rows(), 2);
        // Hiding discontinued reagents is remembered.
        w.option(1)->click();
        QCOMPARE(w.grid()->Rows(), 3);
        QCOMPARE(GetSetting(QStringLiteral("ShowDiscontinued")), QStringLiteral("1"));
    }

    void addEveryFieldThenEditAfterSorting()
    {
        FrmSetProduct &w = *m_w;
        const QStringList values{QString(), QStringLiteral("6900000000017"), QStringLiteral("γ-谷氨酰转移酶"),
                                 QStringLiteral("2×20ml"), QStringLiteral("盒"), QStringLiteral("示例生物"),
                                 QStringLiteral("械备2024"), QStringLiteral("2-8℃"), QStringLiteral("生化"),
                                 QStringLiteral("200"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("ZB-1"),
                                 QStringLiteral("速率法"), QStringLiteral("IMP-9")};
        for (int k = 1; k < 15; ++k)
            w.field(k)->setText(values[k]);
        QCOMPARE(w.field(0)->text(), GetPinyinCode(values[2]));
        PickResult().ManufacturerID = 1;
        w.noPrintBarcode()->setChecked(true);
        w.button(1)->click();
        QCOMPARE(m_f->value(QStringLiteral("SELECT ProductName || '|' || Barcode || '|' || WarrantNumber || '|' || "
                                           "Methodology || '|' || ImportCode || '|' || NoPrintBCD FROM TB_PRODUCT WHERE ProductID=5"))
                     .toString(),
                 QStringLiteral("γ-谷氨酰转移酶|6900000000017|械备2024|速率法|IMP-9|1"));
        QCOMPARE(w.grid()->Rows(), 5);
        QVERIFY(w.addMode());

        // Click the new reagent, re-sort the list so another reagent sits on that row, then save.
        const int r = RowOf(w.grid(), values[2]);
        clickCell(w.grid(), r, 3);
        QVERIFY(!w.addMode());
        QVERIFY(w.button(2)->isEnabled());
        w.grid()->SetCol(3);
        w.grid()->SetRow(1);
        w.grid()->SetRowSel(w.grid()->Rows() - 1);
        w.grid()->Sort(platform::GridSort::GenericDescending);
        QVERIFY(w.grid()->TextMatrix(r, 0) != QStringLiteral("5"));
        w.field(3)->setText(QStringLiteral("3×33ml"));
        QVERIFY(!w.button(2)->isEnabled());
        w.button(1)->click();
        QCOMPARE(m_f->value(QStringLiteral("SELECT Specifications FROM TB_PRODUCT WHERE ProductID=5")).toString(),
                 QStringLiteral("3×33ml"));
        QCOMPARE(m_f->count(QStringLiteral("TB_PRODUCT"), QStringLiteral("Specifications='3×33ml'")), 1);
        QCOMPARE(w.grid()->TextMatrix(RowOf(w.grid(), values[2]), 4), QStringLiteral("3×33ml"));
        // The edited row's time reads as a listed row's does.
        QCOMPARE(w.grid()->TextMatrix(RowOf(w.grid(), values[2]), 19),
                 db::DisplayText(m_f->value(QStringLiteral("SELECT EditTime FROM TB_PRODUCT WHERE ProductID=5"))));
        QVERIFY(w.addMode());

        // Copy keeps the barcode, clears tender and import codes and the flags.
        clickCell(w.grid(), RowOf(w.grid(), values[2]), 3);
        w.button(4)->click();
        QCOMPARE(w.field(2)->text(), GetText(5028) + values[2]);
        QCOMPARE(w.field(1)->text(), values[1]);
        QVERIFY(w.field(14)->text().isEmpty() && !w.noPrintBarcode()->isChecked());
        QVERIFY(w.addMode());
        w.button(1)->click(); // the barcode belongs to the original
        QCOMPARE(m_f->dialogs.messages().last().text.left(GetText(1021).size()), GetText(1021));

        // Delete after the question.
        clickCell(w.grid(), RowOf(w.grid(), values[2]), 3);
        m_f->dialogs.answer(platform::Answer::Yes);
        w.button(2)->click();
        QCOMPARE(m_f->count(QStringLiteral("TB_PRODUCT")), 4);
    }

    void scanIntoACountOrLimitIsRefusedInWords_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("held"); // what the field holds before the click at its end
        QTest::addColumn<QString>("text");
        QTest::newRow("测试数") << 9 << QString() << QStringLiteral("测试数必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。");
        QTest::newRow("库存低限, 库存高限 empty")
            << 10 << QString() << QStringLiteral("库存低限必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。");
        QTest::newRow("库存高限") << 11 << QString() << QStringLiteral("库存高限必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。");
        QTest::newRow("库存低限, scan after its decimals")
            << 10 << QStringLiteral("2.5") << QStringLiteral("库存低限不能多于四位小数，请检查是否误扫了条码。");
    }
    // A scan in the test count or a stock limit: a low limit of that size kept the reagent in every
    // low-stock alert, a high one made orders suggest trillions. The save says so in words, leaves
    // the scan selected in its field and stores nothing; a real number then saves.
    void scanIntoACountOrLimitIsRefusedInWords()
    {
        QFETCH(int, index);
        QFETCH(QString, held);
        QFETCH(QString, text);
        FrmSetProduct &w = *m_w;
        clickCell(w.grid(), RowOf(w.grid(), QStringLiteral("尿素")), 3);
        QVERIFY(!w.addMode());
        QLineEdit *field = w.field(index);
        field->setText(held);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, field->height() / 2));
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("6942447769772"), {}, 2);
        QTest::keyClick(field, Qt::Key_Return);
        const QString scanned = held + QStringLiteral("6942447769772");
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        QCOMPARE(m_f->dialogs.messages().size(), 1);
        QCOMPARE(m_f->dialogs.messages().last().text, text);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), scanned);
        QCOMPARE(m_f->value(QStringLiteral("SELECT IFNULL(DaysWhenUnseal, -1) || '|' || IFNULL(MinLevel, -1) || '|' || "
                                           "IFNULL(MaxLevel, -1) FROM TB_PRODUCT WHERE ProductID=4"))
                     .toString(),
                 QStringLiteral("-1|-1|-1"));

        QTest::keyClicks(field, QStringLiteral("20"));
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        const char *column = index == 9 ? "DaysWhenUnseal" : index == 10 ? "MinLevel" : "MaxLevel";
        QCOMPARE(m_f->value(QStringLiteral("SELECT %1 FROM TB_PRODUCT WHERE ProductID=4").arg(QLatin1String(column))).toDouble(),
                 20.0);
    }

    void aScanRefusedInAListFieldIsRefusedAtTheSave_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("held"); // what the field holds before the click at its end
        QTest::addColumn<QString>("label");
        for (const bool edit : {true, false}) {
            const char *mode = edit ? "edit" : "add";
            QTest::addRow("%s, 包装单位", mode) << edit << 4 << QStringLiteral("盒") << QStringLiteral("包装单位");
            QTest::addRow("%s, 生产厂商", mode) << edit << 5 << QStringLiteral("示例生物") << QStringLiteral("生产厂商");
            QTest::addRow("%s, 储存条件", mode) << edit << 7 << QString() << QStringLiteral("储存条件");
            QTest::addRow("%s, 品项类别", mode) << edit << 8 << QStringLiteral("生化") << QStringLiteral("品项类别");
        }
    }
    // A scan after a unit, maker, storage condition or category is refused as a new name when the
    // field is left, and stays in the field: 保存 refuses it again in the same words, selects it and
    // stores nothing. A name of the list then saves.
    void aScanRefusedInAListFieldIsRefusedAtTheSave()
    {
        QFETCH(bool, edit);
        QFETCH(int, index);
        QFETCH(QString, held);
        QFETCH(QString, label);
        FrmSetProduct &w = *m_w;
        if (edit) {
            clickCell(w.grid(), RowOf(w.grid(), QStringLiteral("葡萄糖测定试剂盒")), 3);
            QVERIFY(!w.addMode());
        } else {
            const QStringList typed{QStringLiteral("新试剂"), QStringLiteral("2×50测试"), QStringLiteral("盒"),
                                    QStringLiteral("示例生物")};
            for (int k : {2, 3, 4, 5})
                w.field(k)->setText(typed[k - 2]);
            w.field(8)->setText(QStringLiteral("生化"));
            PickResult().ManufacturerID = 1;
        }
        const QString products = QStringLiteral(
            "SELECT group_concat(ProductName || '|' || Unit || '|' || ManufacturerID || '|' || ifnull(StorageCondition, '') "
            "|| '|' || Category || '|' || ifnull(EditTime, ''), '/') FROM TB_PRODUCT");
        const QString before = m_f->value(products).toString();
        QLineEdit *field = w.field(index);
        field->setText(held);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, field->height() / 2));
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("6942447769772"), {}, 3);
        QTest::keyClick(field, Qt::Key_Return);
        const QString scanned = held + QStringLiteral("6942447769772");
        const QString words = label + QStringLiteral("中的 6942447769772 是扫描枪输入的，请检查是否误扫了条码。");
        QCOMPARE(MessageTexts(m_f->dialogs).value(0), words);
        QCOMPARE(field->text(), scanned);

        // Leaving the field for the button may say it once more; the save says it again.
        const int told = m_f->dialogs.messages().size();
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        const QStringList said = MessageTexts(m_f->dialogs).mid(told);
        QVERIFY2(!said.isEmpty() && said.count(said[0]) == said.size() && MessageTexts(m_f->dialogs).contains(said[0]),
                 qPrintable(said.join(QLatin1Char('/'))));
        QCOMPARE(said[0], MessageTexts(m_f->dialogs).value(0));
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), scanned);
        QCOMPARE(m_f->value(products).toString(), before);

        field->setText(index == 5 ? QStringLiteral("示例生物") : QStringLiteral("冷藏12345678"));
        m_f->exec(QStringLiteral("INSERT INTO TB_UNIT (UnitID, Code, Unit) VALUES (9, 'L', '冷藏12345678')"));
        m_f->exec(QStringLiteral("INSERT INTO TB_STORAGECONDITION (StorageConditionID, Code, StorageCondition) VALUES (9, 'L', '冷藏12345678')"));
        m_f->exec(QStringLiteral("INSERT INTO TB_CATEGORY (CategoryID, Code, Category) VALUES (9, 'L', '冷藏12345678')"));
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        QVERIFY(m_f->value(products).toString() != before);
    }

    void aStoredValueOfNoListEntrySavesUnchanged_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("包装单位") << "Unit" << "盒12345678";
        QTest::newRow("储存条件") << "StorageCondition" << "冷藏12345678";
        QTest::newRow("品项类别") << "Category" << "生化12345678";
        QTest::newRow("品项名称") << "ProductName" << "尿素12345678";
    }
    // A reagent an older database or a stock window left with a name, unit, storage condition or
    // category holding eight digits (the three in no list): only 测试数 changed, 保存 stores it and
    // keeps the rest as it was.
    void aStoredValueOfNoListEntrySavesUnchanged()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        FrmSetProduct &w = *m_w;
        ExecuteSQL(QStringLiteral("UPDATE TB_PRODUCT SET %1=? WHERE ProductID=4").arg(column), {value});
        w.RefreshShow();
        clickCell(w.grid(), RowOf(w.grid(), column == QLatin1String("ProductName") ? value : QStringLiteral("尿素")), 3);
        QVERIFY(!w.addMode());
        QLineEdit *tests = w.field(9);
        QTest::mouseClick(tests, Qt::LeftButton);
        QTest::keyClick(tests, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(tests, QStringLiteral("50"), {}, 150);
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        QCOMPARE(MessageTexts(m_f->dialogs).join(QLatin1Char('/')), QString());
        QCOMPARE(m_f->value(QStringLiteral("SELECT %1 FROM TB_PRODUCT WHERE ProductID=4").arg(column)).toString(), value);
        QCOMPARE(m_f->value(QStringLiteral("SELECT DaysWhenUnseal FROM TB_PRODUCT WHERE ProductID=4")).toDouble(), 50.0);
        QVERIFY(w.addMode());
    }

    void typedCountsAndLimitsAtTheBoundaries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text"); // empty: saved
        QTest::addColumn<double>("stored");
        QTest::newRow("库存低限, four decimals") << 10 << "1.2345" << QString() << 1.2345;
        QTest::newRow("库存低限, five decimals")
            << 10 << "1.23456" << QStringLiteral("库存低限不能多于四位小数，请检查是否误扫了条码。") << -1.0;
        QTest::newRow("测试数 9,999,999.99") << 9 << "9,999,999.99" << QString() << 9999999.99;
        QTest::newRow("测试数 10000000")
            << 9 << "10000000" << QStringLiteral("测试数必须大于 -10000000 且小于 10000000，请检查是否误扫了条码。") << -1.0;
    }
    // A number typed into the test count or a limit and 保存 clicked: four decimals and just under
    // ten million are saved; a fifth decimal or ten million is refused in words and stores nothing.
    void typedCountsAndLimitsAtTheBoundaries()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(double, stored);
        FrmSetProduct &w = *m_w;
        clickCell(w.grid(), RowOf(w.grid(), QStringLiteral("尿素")), 3);
        QLineEdit *field = w.field(index);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        QCOMPARE(MessageTexts(m_f->dialogs), text.isEmpty() ? QStringList() : QStringList{text});
        const char *column = index == 9 ? "DaysWhenUnseal" : "MinLevel";
        QCOMPARE(m_f->value(QStringLiteral("SELECT IFNULL(%1, -1) FROM TB_PRODUCT WHERE ProductID=4").arg(QLatin1String(column)))
                     .toDouble(),
                 stored);
        if (!text.isEmpty())
            QCOMPARE(field->selectedText(), typed);
    }

    void loadedNumberOfManyDecimalsSavesUnchanged_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("label");
        QTest::newRow("测试数") << 9 << "DaysWhenUnseal" << "测试数";
        QTest::newRow("库存低限") << 10 << "MinLevel" << "库存低限";
        QTest::newRow("库存高限") << 11 << "MaxLevel" << "库存高限";
    }
    // An older database keeps counts and limits of any decimals: the reagent loaded with 2.123456
    // in one of them saves another change with the number as it was; the number retyped with six
    // decimals is refused as typed.
    void loadedNumberOfManyDecimalsSavesUnchanged()
    {
        QFETCH(int, index);
        QFETCH(QString, column);
        QFETCH(QString, label);
        FrmSetProduct &w = *m_w;
        ExecuteSQL(QStringLiteral("UPDATE TB_PRODUCT SET MinLevel=NULL, MaxLevel=NULL, %1=2.123456 WHERE ProductID=4").arg(column));
        w.RefreshShow();
        clickCell(w.grid(), RowOf(w.grid(), QStringLiteral("尿素")), 3);
        QCOMPARE(w.field(index)->text(), QStringLiteral("2.123456"));
        QLineEdit *spec = w.field(3);
        QTest::mouseClick(spec, Qt::LeftButton);
        QTest::keyClick(spec, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spec, QStringLiteral("9x9ml"), {}, 150);
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        QCOMPARE(MessageTexts(m_f->dialogs).join(QLatin1Char('/')), QString());
        const QString stored = QStringLiteral("SELECT Specifications || '|' || %1 FROM TB_PRODUCT WHERE ProductID=4").arg(column);
        QCOMPARE(m_f->value(stored).toString(), QStringLiteral("9x9ml|2.123456"));

        clickCell(w.grid(), RowOf(w.grid(), QStringLiteral("尿素")), 3);
        QLineEdit *number = w.field(index);
        QTest::mouseClick(number, Qt::LeftButton);
        QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(number, QStringLiteral("2.123457"), {}, 150);
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        QCOMPARE(MessageTexts(m_f->dialogs), QStringList{label + QStringLiteral("不能多于四位小数，请检查是否误扫了条码。")});
        QCOMPARE(m_f->value(stored).toString(), QStringLiteral("9x9ml|2.123456"));
    }

    // A failure after the edited row was stored (here the export list's query) shows the error
    // box; the row stays stored and the panel stays in edit mode with what was typed.
    void failureAfterTheRowIsStoredKeepsEditMode()
    {
        FrmSetProduct &w = *m_w;
        clickCell(w.grid(), RowOf(w.grid(), QStringLiteral("尿素")), 3);
        QVERIFY(!w.addMode());
        w.field(3)->setText(QStringLiteral("9×9ml"));
        m_f->exec(QStringLiteral("ALTER TABLE TB_USER RENAME TO TB_USER_GONE"));
        w.button(1)->click();
        QCOMPARE(m_f->value(QStringLiteral("SELECT Specifications FROM TB_PRODUCT WHERE ProductID=4")).toString(),
                 QStringLiteral("9×9ml"));
        QVERIFY(m_f->dialogs.messages().last().text.startsWith(QStringLiteral("Error #")));
        QVERIFY(!w.addMode());
        QCOMPARE(w.panel()->title(), GetText(1014));
        QCOMPARE(w.field(3)->text(), QStringLiteral("9×9ml"));
        QCOMPARE(w.field(2)->text(), QStringLiteral("尿素"));
    }

    void typeAheadAddsANewUnit()
    {
        FrmSetProduct &w = *m_w;
        QLineEdit *unit = w.field(4);
        unit->setFocus();
        unit->setText(QStringLiteral("p"));
        emit unit->textEdited(unit->text());
        QCOMPARE(w.tipGrid()->Tag(), QStringLiteral("Unit"));
        QCOMPARE(w.tipGrid()->TextMatrix(1, 2), QStringLiteral("瓶"));
        w.typeAhead()->TipGet();
        QCOMPARE(unit->text(), QStringLiteral("瓶"));

        unit->setText(QStringLiteral(" 个 "));
        emit unit->textEdited(unit->text());
        QVERIFY(!w.typeAhead()->showsEntries());
        m_f->dialogs.answer(platform::Answer::Yes);
        w.typeAhead()->TipGet();
        QCOMPARE(m_f->dialogs.messages().last().text, GetText(5035) + QStringLiteral("个") + GetText(5036));
        QCOMPARE(m_f->value(QStringLiteral("SELECT Code || '|' || Unit FROM TB_UNIT WHERE UnitID=3")).toString(),
                 QStringLiteral("G|个"));

        // No to a new manufacturer empties the field and keeps the number.
        PickResult().ManufacturerID = 1;
        QLineEdit *maker = w.field(5);
        maker->setText(QStringLiteral("新厂"));
        emit maker->textEdited(maker->text());
        m_f->dialogs.answer(platform::Answer::No);
        w.typeAhead()->TipGet();
        QVERIFY(maker->text().isEmpty());
        QCOMPARE(PickResult().ManufacturerID, 1);
        QCOMPARE(m_f->count(QStringLiteral("TB_MANUFACTURER")), 1);
    }

    void productPickerFillsTheStockInWindow()
    {
        FrmSetProduct &w = *m_w;
        StandIn stockIn;
        // From the menu: a double-click never picks.
        doubleClickCell(w.grid(), 1, 3);
        QVERIFY(stockIn.picked.isEmpty());

        PickMode() = true;
        SetProductPickTarget(&stockIn, &stockIn);
        doubleClickCell(w.grid(), RowOf(w.grid(), QStringLiteral("总胆固醇")), 3);
        QCOMPARE(m_f->dialogs.messages().last().text, QStringLiteral("“总胆固醇") + GetText(1016));
        QVERIFY(stockIn.picked.isEmpty());
        QVERIFY(w.isVisible());

        doubleClickCell(w.grid(), RowOf(w.grid(), QStringLiteral("葡萄糖测定试剂盒")), 3);
        QCOMPARE(stockIn.picked, QStringLiteral("1|葡萄糖测定试剂盒|盒|12.5"));
        QCOMPARE(PickResult().ProductID, 1);
        QVERIFY(!PickMode());
        QVERIFY(!w.isVisible());
        SetProductPickTarget(nullptr, nullptr);
    }

    // While the catalogue picks, a double-click on a column title still sorts instead of picking the
    // current row, a reagent the pointer was not on; a double-click on a row picks that row.
    void pickerHeaderDoubleClickSortsWithoutPicking()
    {
        FrmSetProduct &w = *m_w;
        StandIn stockIn;
        PickMode() = true;
        SetProductPickTarget(&stockIn, &stockIn);
        platform::ListGrid *grid = w.grid();
        clickCell(grid, RowOf(grid, QStringLiteral("尿素")), 3);
        QHeaderView *h = grid->horizontalHeader();
        const QPoint title(h->sectionViewportPosition(3) + 5, h->height() / 2);
        const auto names = [grid] {
            QStringList list;
            for (int r = 1; r < grid->Rows(); ++r)
                list << grid->TextMatrix(r, 3);
            return list;
        };
        QList<QStringList> orders;
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title);
            QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, title);
            QVERIFY(stockIn.picked.isEmpty());
            QVERIFY(PickMode());
            QVERIFY(w.isVisible());
            orders << names();
        }
        // Sorted one way, then the other.
        QVERIFY(orders[0].size() > 2);
        QStringList reversed(orders[0].rbegin(), orders[0].rend());
        QCOMPARE(orders[1], reversed);

        doubleClickCell(grid, RowOf(grid, QStringLiteral("葡萄糖测定试剂盒")), 3);
        QVERIFY(stockIn.picked.startsWith(QStringLiteral("1|葡萄糖测定试剂盒|")));
        QVERIFY(!PickMode());
        SetProductPickTarget(nullptr, nullptr);
    }

    void onlyARowClickLeavesAddMode_data()
    {
        QTest::addColumn<QString>("where");
        for (const char *where : {"horizontal scrollbar", "vertical scrollbar", "header", "empty space"})
            QTest::newRow(where) << QString::fromLatin1(where);
    }
    void onlyARowClickLeavesAddMode()
    {
        QFETCH(QString, where);
        FrmSetProduct &w = *m_w;
        for (int i = 0; i < 40; ++i)
            ExecuteSQL(QStringLiteral("INSERT INTO TB_PRODUCT (ProductID, Code, ProductName, Specifications, Unit, "
                                      "ManufacturerID, Category, UserID, Discontinued) VALUES (?, 'X', ?, '1', '盒', 1, '生化', 1, 0)"),
                       {100 + i, QStringLiteral("填充%1").arg(i)});
        w.button(0)->click();
        w.resize(900, 700);
        QTRY_VERIFY(w.grid()->Rows() > 40);
        QTest::mouseClick(w.button(0), Qt::LeftButton);
        QTest::keyClicks(w.field(2), QStringLiteral("abc"));
        QVERIFY(w.addMode());
        platform::ListGrid *grid = w.grid();
        if (where == QLatin1String("horizontal scrollbar")) {
            QScrollBar *bar = grid->horizontalScrollBar();
            QTRY_VERIFY(bar->isVisible());
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - bar->height() * 2, bar->height() / 2));
            QVERIFY(bar->value() > 0);
        } else if (where == QLatin1String("vertical scrollbar")) {
            QScrollBar *bar = grid->verticalScrollBar();
            QTRY_VERIFY(bar->isVisible());
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() * 2));
            QVERIFY(bar->value() > 0);
        } else if (where == QLatin1String("header")) {
            QHeaderView *h = grid->horizontalHeader();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(3) + 5, h->height() / 2));
        } else {
            // Below the last row: a short list leaves room under it.
            w.search()->setEditText(QStringLiteral("尿素"));
            QCOMPARE(grid->Rows(), 2);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(50, grid->viewport()->height() - 5));
        }
        QVERIFY(w.addMode());
        QCOMPARE(w.field(2)->text(), QStringLiteral("abc"));
        // A row click still edits that row.
        const int r = RowOf(grid, QStringLiteral("尿素"));
        QVERIFY(r > 0);
        clickCell(grid, r, 3);
        QVERIFY(!w.addMode());
        QCOMPARE(w.field(2)->text(), QStringLiteral("尿素"));
    }

    // Every field of the panel turns pale yellow while it has the focus, the permit and methodology
    // drop-downs' text too, and white again when left.
    void focusColourOnEveryField()
    {
        FrmSetProduct &w = *m_w;
        const QColor paleYellow(255, 255, 192), white(Qt::white);
        QLineEdit *before = nullptr;
        for (int k = 0; w.field(k); ++k) {
            QLineEdit *e = w.field(k);
            if (!e->isVisible() || !e->isEnabled())
                continue;
            QTest::mouseClick(e, Qt::LeftButton);
            QVERIFY2(e->hasFocus(), qPrintable(QString::number(k)));
            QVERIFY2(e->palette().color(QPalette::Base) == paleYellow, qPrintable(QString::number(k)));
            if (before)
                QVERIFY2(before->palette().color(QPalette::Base) == white, qPrintable(QString::number(k)));
            before = e;
        }
    }

    void exportWritesTheListedRows()
    {
        m_w->Export();
        const QStringList files = QDir(m_f->path(QStringLiteral("Report"))).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files[0].startsWith(GetText(3358)));
    }

private:
    std::unique_ptr<CatalogueWindowFixture> m_f;
    std::unique_ptr<FrmSetProduct> m_w;
};

QTEST_MAIN(TestCatalogueWindow)
#include "tst_catalogue_window.moc"
