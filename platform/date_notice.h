#pragma once
// The notice of a date picker: why a typed date was refused, or that a scan's digits were not
// taken. A label laid over the picker's window, not a window of its own, so it moves and closes
// with it; it takes no focus and no click (what lies under it gets the click).
#include "platform/date_edit.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace platform {

// A scanner sends its keys a few ms apart; after this pause the keys are a person's again.
inline constexpr int ScanPauseMs = 500;

bool IsModifierKey(int key);

class DateNotice : public QLabel {
public:
    // Made over the window the picker is in.
    explicit DateNotice(QWidget *picker);
    // The window a picker's notice lies over: a workspace window's contents when it is in one.
    static QWidget *hostOf(QWidget *picker);
    // Shows the text beside the picker where it hides no other field; false (nothing shown) while
    // the picker is not in view.
    bool showBy(QWidget *picker, const QString &text);
};

// Takes the notice away at the next key, click or change of focus anywhere in the program, or a
// few seconds after the focus has left the picker. The scan that raised it goes on for a few more
// keys and its Enter moves the focus on (a grid cell's editor closes): those leave it, or it would
// vanish before it is seen. A refused date keeps its notice while the focus is held for it; a key
// or a click still takes it (a refused one shows it again). Lives with the notice, which may
// outlive a grid cell's editor.
class DateEdit::NoticeWatch : public QObject {
public:
    NoticeWatch(DateEdit *edit, QLabel *notice);
    ~NoticeWatch() override;

    void leaveSoon() { m_timer.start(); }
    void stay() { m_timer.stop(); }
    // May be called from inside its own filter: the object itself goes later.
    void stop();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refused() const { return m_edit && m_edit->m_refused; }
    bool keyDismisses(QObject *watched, const QKeyEvent *key);
    void dismiss();

    QPointer<DateEdit> m_edit;
    QLabel *m_notice;
    bool m_active = true;
    QElapsedTimer m_tail;
    QTimer m_timer;
};

} // namespace platform
