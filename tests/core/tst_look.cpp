// The program's face: the Song face behind "宋体", with the widths the layouts were made for, and
// drawing every sign the texts use.
#include "core/common.h"
#include "db/numbers.h"
#include "core/ui/look.h"
#include "platform/face.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QTest>

class TestLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallProgramLook(*qApp); }
    void longTextsShowTheirStart();
    void songResolvesToTheFace();
    void widthsOfTheLayouts_data();
    void widthsOfTheLayouts();
    void signsAreDrawn_data();
    void signsAreDrawn();
    void standardDialogsSpeakChinese();
    void comboRowsHoldTheirGlyphs_data();
    void comboRowsHoldTheirGlyphs();
};

void TestLook::songResolvesToTheFace()
{
    QCOMPARE(QFontInfo(QFont(QStringLiteral("宋体"))).family(), platform::SongFamily());
    QCOMPARE(QFontInfo(SongFont(10.5, true)).family(), platform::SongFamily());
    QCOMPARE(QFontInfo(QApplication::font()).family(), platform::SongFamily());
    QCOMPARE(QApplication::font().pointSizeF(), 9.0);
}

// The layouts' twips hold these texts at 6 pixels a digit and 12 a Chinese character.
void TestLook::widthsOfTheLayouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::newRow("date") << QStringLiteral("2026-12-16") << 60;
    QTest::newRow("barcode") << QStringLiteral("6901234567892") << 78;
    QTest::newRow("amount") << QStringLiteral("99,999.99") << 54;
    QTest::newRow("caption") << QStringLiteral("包装单位") << 48;
}

void TestLook::widthsOfTheLayouts()
{
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QCOMPARE(QFontMetrics(SongFont(9)).horizontalAdvance(text), pixels);
}

void TestLook::signsAreDrawn_data()
{
    QTest::addColumn<QString>("sign");
    for (const char *s : {"℃", "α", "Ｃ", "±", "μ", "Ω"})
        QTest::newRow(s) << QString::fromUtf8(s);
}

// Some CJK faces list "℃" and draw nothing: the line edit must look different with the sign in it.
void TestLook::signsAreDrawn()
{
    QFETCH(QString, sign);
    QLineEdit edit;
    edit.resize(120, 24);
    const QImage empty = edit.grab().toImage();
    edit.setText(sign);
    const QImage drawn = edit.grab().toImage();
    QCOMPARE(drawn.size(), empty.size());
    int changed = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            changed += drawn.pixel(x, y) != empty.pixel(x, y);
    QVERIFY2(changed >= 8, qPrintable(QStringLiteral("%1 pixels changed").arg(changed)));
}

// Calendars and Qt's dialogs in Chinese; the values the program formats itself keep their form.
void TestLook::standardDialogsSpeakChinese()
{
    QCalendarWidget calendar;
    QCOMPARE(calendar.locale().standaloneMonthName(1), QStringLiteral("一月"));
    QCOMPARE(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));

    QCOMPARE(Money::fromText(QStringLiteral("99999.99")).standardText(), QStringLiteral("99,999.99"));
    QCOMPARE(FormatJetDate(QDate(2026, 12, 16)), QStringLiteral("12-16-2026"));
    QCOMPARE(QString::number(1234.5), QStringLiteral("1234.5"));
}

void TestLook::comboRowsHoldTheirGlyphs_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("editableLater");
    QTest::newRow("drop-down list") << false << false;
    QTest::newRow("editable") << true << false;
    QTest::newRow("made editable after it was shown") << false << true;
}

// Rows only as high as the face's line let the glyphs of one row touch the next: every row keeps a
// few pixels of blank above and below the line.
void TestLook::comboRowsHoldTheirGlyphs()
{
    QFETCH(bool, editable);
    QFETCH(bool, editableLater);
    QComboBox combo;
    combo.setEditable(editable);
    combo.addItems({QStringLiteral("过期"), QStringLiteral("破损"), QStringLiteral("质量问题")});
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    if (editableLater)
        combo.setEditable(true);
    combo.showPopup();
    QAbstractItemView *list = combo.view();
    QTRY_VERIFY(list->isVisible());
    const int line = QFontMetrics(combo.font()).height();
    for (int row = 0; row < 3; ++row) {
        const QRect r = list->visualRect(combo.model()->index(row, 0));
        QVERIFY2(r.height() >= line + 6, qPrintable(QStringLiteral("row %1: %2 of %3").arg(row).arg(r.height()).arg(line)));
    }
    // The list opens tall enough for its three rows.
    QVERIFY(list->visualRect(combo.model()->index(2, 0)).bottom() < list->viewport()->height());
    combo.hidePopup();
}

void TestLook::longTextsShowTheirStart()
{
    QWidget window;
    auto *given = new QLineEdit(&window);
    auto *typed = new QLineEdit(&window);
    given->setGeometry(0, 0, 60, 22);
    typed->setGeometry(0, 30, 60, 22);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    typed->setFocus();
    const QString name = QStringLiteral("深圳市某某医疗器械股份示范有限公司");
    given->setText(name);
    QCOMPARE(given->cursorPosition(), 0);
    // Typing keeps the caret where the user types.
    QTest::keyClicks(typed, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    QCOMPARE(typed->cursorPosition(), 26);
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
