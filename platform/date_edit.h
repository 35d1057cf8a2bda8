#pragma once
// The date picker of every window and of the item grid's date cells: shown as yyyy-MM-dd with a
// drop-down calendar, typed section by section. Digits replace the section under the caret and
// move on when it is full; "-", "/" or "." moves to the next section; a whole date (2028-03-15,
// 2028/3/15, 2028.3.15, 20280315) typed from anywhere sets exactly that date. A typed date that
// does not exist or lies outside the range is refused: the date held before the typing comes
// back and the focus stays.
#include <QDate>
#include <QDateEdit>

namespace platform {

class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // Ends the typing in progress: true when the typed date (if any) was taken, false when it was
    // refused and the earlier date restored. Readers of date() call it before reading.
    bool finishTyping();
    void stepBy(int steps) override;

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    StepEnabled stepEnabled() const override;

private:
    int sectionAtCaret() const;
    void typeDigit(QChar digit);
    void typeSeparator();
    void beginRun();
    bool endRun();
    void resetTyping();
    void showTyped();
    void selectSection(int section);
    QDate composed() const;
    bool acceptable(const QDate &d) const;

    // What was typed since the caret was last placed (focus, click, a movement key), and the date
    // before it: a whole date is recognised from it, and a refusal goes back to that date.
    QString m_typed;
    QDate m_before;
    int m_typedFrom = 0;
    // The run in progress: the date being composed, section by section.
    bool m_running = false;
    int m_part[3] = {0, 0, 0};
    int m_section = 0;
    QString m_buffer;
    bool m_justMoved = false;
    // A date was just refused: the Tab or Enter that ends the typing keeps the focus here.
    bool m_refused = false;
};

// A picker set up as every window has it: yyyy-MM-dd, the calendar drop-down, 1601-01-01 to
// 9999-12-31.
DateEdit *MakeDateEdit(QWidget *parent);

} // namespace platform
