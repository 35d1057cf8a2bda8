#include "platform/date_notice.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolTip>

#include <algorithm>

namespace platform {

namespace {
// How long an overrun's notice stays once the picker has lost the focus: a scan's Enter moves the
// focus on at once, and the beep alone would not say why.
constexpr int OverrunNoticeMs = 5000;

// The notice lies over the window the picker is in (a workspace window's contents when it is in
// one), so it moves and closes with it.
QWidget *noticeHostOf(QWidget *picker)
{
    for (QWidget *w = picker->parentWidget(); w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub->widget() && sub->widget()->isAncestorOf(picker) ? sub->widget() : sub;
        if (w->isWindow())
            return w;
    }
    return picker;
}

// The host's other entry fields and buttons, which the notice should not hide.
QList<QRect> otherFields(const QWidget *picker, const QWidget *host)
{
    QList<QRect> rects;
    for (const QWidget *w : host->findChildren<QWidget *>()) {
        if (!w->isVisible() || w == picker || picker->isAncestorOf(w) || w->isAncestorOf(picker))
            continue;
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractButton *>(w))
            rects << QRect(w->mapTo(host, QPoint(0, 0)), w->size());
    }
    return rects;
}

// Under the picker, else right of it, above it or left of it: the first place in the host that
// hides no other field; when there is none, under it (above it at the host's foot).
QPoint noticePlace(const QWidget *picker, const QWidget *host, QSize size)
{
    const QRect at(picker->mapTo(host, QPoint(0, 0)), picker->size());
    const int gap = 2;
    const QPoint below(at.left(), at.bottom() + 1);
    const QPoint places[] = {below, QPoint(at.right() + 1 + gap, at.top()), QPoint(at.left(), at.top() - size.height()),
                             QPoint(at.left() - size.width() - gap, at.top())};
    const QList<QRect> fields = otherFields(picker, host);
    const QRect room = host->rect();
    for (const QPoint &p : places) {
        const QRect r(p, size);
        if (!room.contains(r))
            continue;
        if (std::none_of(fields.begin(), fields.end(), [&r](const QRect &f) { return f.intersects(r); }))
            return p;
    }
    QRect r(below, size);
    if (r.bottom() > room.bottom())
        r.moveBottom(at.top() - 1);
    r.moveRight(std::min(r.right(), room.right()));
    r.moveLeft(std::max(r.left(), room.left()));
    r.moveTop(std::max(r.top(), room.top()));
    return r.topLeft();
}
} // namespace

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr;
}

DateNotice::DateNotice(QWidget *picker) : QLabel(hostOf(picker))
{
    // A tip under the picker: seen where the eyes are.
    setObjectName(QStringLiteral("dateRefusal"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QPalette tip = QToolTip::palette();
    tip.setColor(QPalette::WindowText, Qt::red);
    setPalette(tip);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(3);
}

QWidget *DateNotice::hostOf(QWidget *picker) { return noticeHostOf(picker); }

bool DateNotice::showBy(QWidget *picker, const QString &text)
{
    QWidget *host = parentWidget();
    setText(text);
    setWordWrap(false);
    adjustSize();
    if (width() > host->width()) {
        setWordWrap(true);
        resize(host->width(), heightForWidth(host->width()));
    }
    if (!picker->isVisible())
        return false;
    move(noticePlace(picker, host, size()));
    raise();
    show();
    return true;
}

DateEdit::NoticeWatch::NoticeWatch(DateEdit *edit, QLabel *notice) : QObject(notice), m_edit(edit), m_notice(notice)
{
    QCoreApplication::instance()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!refused() && !(m_tail.isValid() && m_tail.elapsed() <= ScanPauseMs))
            dismiss();
    });
    m_timer.setSingleShot(true);
    m_timer.setInterval(OverrunNoticeMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!refused())
            dismiss();
    });
}

DateEdit::NoticeWatch::~NoticeWatch() { stop(); }

void DateEdit::NoticeWatch::stop()
{
    m_timer.stop();
    if (!m_active)
        return;
    m_active = false;
    QCoreApplication::instance()->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
}

bool DateEdit::NoticeWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_active)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (keyDismisses(watched, static_cast<QKeyEvent *>(event)))
            dismiss();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        dismiss();
        return false;
    default:
        return false;
    }
}

// A key is judged once, where it first lands; its way up to the window is the same key. The
// scan's own tail leaves the notice.
bool DateEdit::NoticeWatch::keyDismisses(QObject *watched, const QKeyEvent *key)
{
    auto *w = qobject_cast<QWidget *>(watched);
    QWidget *focus = QApplication::focusWidget();
    if (!w || (focus ? w != focus : !w->isWindow()))
        return false;
    if (IsModifierKey(key->key()))
        return false;
    if (m_edit && m_edit->inScanTail()) {
        m_tail.restart();
        return false;
    }
    return true;
}

void DateEdit::NoticeWatch::dismiss()
{
    if (m_edit) {
        m_edit->hideNotice();
        return;
    }
    stop();
    m_notice->hide();
    m_notice->deleteLater();
}

} // namespace platform
