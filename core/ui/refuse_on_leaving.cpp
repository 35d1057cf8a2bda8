#include "core/ui/refuse_on_leaving.h"

#include "core/ui/widget_helpers.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QWidget>

RefuseOnLeaving::RefuseOnLeaving(QWidget *field, std::function<QString()> check)
    : QObject(field), m_check(std::move(check))
{
    field->installEventFilter(this);
}

namespace {
// A refusal being said: the focus taken back to its field leaves another field, whose check must
// not run, or two fields that both hold a refused value would pull the focus between them without
// end.
bool s_refusing = false;
} // namespace

bool RefuseOnLeaving::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusOut || s_refusing)
        return QObject::eventFilter(watched, event);
    auto *field = static_cast<QWidget *>(watched);
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // A page of tabs turned or a window closing hides the field: no move of the user's.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !field->isVisible())
        return QObject::eventFilter(watched, event);
    QWidget *next = QApplication::focusWidget();
    if (!next || next == field || next->window() != field->window() || !next->isVisible())
        return QObject::eventFilter(watched, event);
    // A button pressed says what it does itself; a box here would stand between its press and
    // its release.
    if (qobject_cast<QPushButton *>(next) && (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason))
        return QObject::eventFilter(watched, event);
    const QString words = m_check();
    if (words.isEmpty())
        return QObject::eventFilter(watched, event);
    const QPointer<QWidget> kept(field);
    s_refusing = true;
    const auto done = qScopeGuard([] { s_refusing = false; });
    RefocusEntry(field); // taken back before the focus reaches the other control
    platform::msgBox(words, platform::Icon::Information);
    if (kept && kept->hasFocus())
        RefocusEntry(kept);
    return true;
}
