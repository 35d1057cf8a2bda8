#include "platform/scan_watch.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

qint64 KeyTime(const QKeyEvent *key, bool *stamped)
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    *stamped = key->timestamp() != 0;
    return *stamped ? qint64(key->timestamp()) : clock.elapsed();
}

bool IsDigitKey(const QKeyEvent *key)
{
    const QString t = key->text();
    return t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

namespace {

// An editable drop-down takes the keys of its text itself.
bool IsTextField(QObject *o)
{
    if (auto *combo = qobject_cast<QComboBox *>(o))
        return combo->isEditable();
    return qobject_cast<QLineEdit *>(o) || qobject_cast<QAbstractSpinBox *>(o) || qobject_cast<QPlainTextEdit *>(o)
           || qobject_cast<QTextEdit *>(o);
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

// A grid's cell editor lives only while the cell is edited: the grid remembers its scans.
const QObject *Owner(QWidget *field)
{
    for (QWidget *w = field->parentWidget(); w; w = w->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(w))
            return view;
    return field;
}

} // namespace

bool TextScanWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (!IsTextField(watched))
        return false;
    if (event->type() == QEvent::KeyRelease) {
        // The key has done its work: a scan it deleted or typed over is forgotten.
        ForgetScansEditedAway();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (IsModifierKey(key->key()))
        return false;
    auto *field = static_cast<QWidget *>(watched);
    if (!IsDigitKey(key) || key->isAutoRepeat() || field != m_field) {
        m_run.clear();
        m_field = field;
        if (!IsDigitKey(key) || key->isAutoRepeat())
            return false;
    }
    bool stamped = false;
    const qint64 time = KeyTime(key, &stamped);
    m_run.add(key->text().at(0), time, stamped);
    if (m_run.atScannerPace())
        RememberScan(Owner(field), m_run.digits());
    return false;
}

} // namespace platform
