#pragma once
// Keys as the window system hands them over: each stamped with the time it was pressed, and all
// delivered at once, as when the program was busy while they were typed. A person's keys are
// stamped 150 ms apart, a scanner's 3 ms; the program must tell them by their stamps. Text that is
// not ASCII (Chinese) comes from the input method, as a person types it.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

// The stamps' clock, well apart from any other run of keys.
inline ulong &PacedKeyClock()
{
    static ulong t = 10'000'000;
    return t;
}

inline void SendPacedKey(QWidget *to, QChar c, ulong stamp)
{
    const int key = c.unicode() < 128 ? c.toUpper().unicode() : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    press.setTimestamp(stamp);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    release.setTimestamp(stamp + 1);
    QApplication::sendEvent(to, &release);
}

// The text typed into what targetOf names at each key (an opened list's view, say), each key
// gapMs after the one before by its stamp; Chinese words are committed by the input method between
// them.
template <class Target>
void TypeAtPaceInto(const QString &text, int gapMs, Target targetOf)
{
    ulong &clock = PacedKeyClock();
    clock += 10'000;
    for (QChar c : text) {
        QWidget *to = targetOf();
        if (!to)
            return;
        if (c.unicode() < 128) {
            SendPacedKey(to, c, clock);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(to, &commit);
        }
        clock += gapMs;
    }
}

// The text typed into whatever holds the focus (or target).
inline void TypeAtPace(const QString &text, int gapMs, QWidget *target = nullptr)
{
    TypeAtPaceInto(text, gapMs, [target] { return target ? target : QApplication::focusWidget(); });
}

// Enter, stamped at the pace of the keys typed before it.
inline void PressPacedEnter(QWidget *target = nullptr)
{
    QWidget *to = target ? target : QApplication::focusWidget();
    const ulong stamp = PacedKeyClock();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    press.setTimestamp(stamp);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    release.setTimestamp(stamp + 1);
    QApplication::sendEvent(to, &release);
}

inline void TypeAsPerson(const QString &text, QWidget *target = nullptr)
{
    TypeAtPace(text, 150, target);
}

inline void TypeAsScanner(const QString &text, QWidget *target = nullptr)
{
    TypeAtPace(text, 3, target);
}

// The paces a text field is typed at, and whether its digits are a scan at each.
struct TextPace {
    const char *name;
    int gapMs;
    bool scan;
};
inline constexpr TextPace TextPaces[] = {
    {"a person at 150 ms a key", 150, false},
    {"a person at 100 ms a key", 100, false},
    {"a scanner at 30 ms a key", 30, true},
    {"a scanner at 3 ms a key", 3, true},
};

// The same paces and a paste (gapMs 0), which has none and is the person's.
inline constexpr TextPace TextPacesAndPaste[] = {TextPaces[0], TextPaces[1], TextPaces[2], TextPaces[3], {"pasted", 0, false}};

inline void AddTextPaceRows()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("scan");
    for (const TextPace &pace : TextPaces)
        QTest::newRow(pace.name) << pace.gapMs << pace.scan;
}

// The text pasted with Ctrl+V into the field: it has no pace, it is the person's.
inline void PasteInto(QWidget *field, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// The text into the field typed at gapMs a key, or pasted where gapMs is 0 or less.
inline void EnterAtPace(QWidget *field, const QString &text, int gapMs)
{
    if (gapMs > 0)
        TypeAtPace(text, gapMs, field);
    else
        PasteInto(field, text);
}

// The words of a text field's refusal of the digits a scanner put into it, after the field's label.
inline QString ScanWords(const QString &label, const QString &digits)
{
    return label + QStringLiteral("中的 ") + digits + QStringLiteral(" 是扫描枪输入的，请检查是否误扫了条码。");
}
