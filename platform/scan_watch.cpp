#include "platform/scan_watch.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QInputMethodEvent>
#include <QTextCursor>
#include <QTextDocument>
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

// The grid whose cell the field edits, if any.
QAbstractItemView *GridOf(QWidget *field)
{
    for (QWidget *w = field->parentWidget(); w; w = w->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(w))
            return view;
    return nullptr;
}

// The field as the windows know it: a drop-down's or a spin box's own line edit stands for it.
QWidget *FieldOf(QWidget *w)
{
    if (qobject_cast<QLineEdit *>(w) && w->parentWidget()
        && (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
        return w->parentWidget();
    return w;
}

// A cell shows its editor's text while that editor is open on it, the grid's once it closed.
bool EditorOnCell(const QObject *grid, const QPersistentModelIndex &cell, const QObject *editor)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(grid);
    const auto *ed = qobject_cast<const QWidget *>(editor);
    return view && ed && ed->isVisible() && view->currentIndex() == cell;
}

void Remember(QWidget *field, const QString &digits)
{
    if (QAbstractItemView *grid = GridOf(field))
        RememberCellScan(grid, QPersistentModelIndex(grid->currentIndex()), FieldOf(field), digits);
    else
        RememberScan(FieldOf(field), digits);
}

// An undo or redo action of a field's own menu: named so by the text boxes, known by its shortcut
// (shown after a tab) in a line edit's.
bool IsUndoAction(const QAction *a)
{
    if (a->objectName() == QLatin1String("edit-undo") || a->objectName() == QLatin1String("edit-redo"))
        return true;
    const QString shortcut = a->text().section(QLatin1Char('\t'), 1);
    if (shortcut.isEmpty())
        return false;
    for (QKeySequence::StandardKey k : {QKeySequence::Undo, QKeySequence::Redo})
        for (const QKeySequence &seq : QKeySequence::keyBindings(k))
            if (shortcut == seq.toString(QKeySequence::NativeText))
                return true;
    return false;
}

// An undo or redo from the field's own menu (撤消, 恢复): what it brings back is what was there.
void WatchMenu(QMenu *menu)
{
    QWidget *field = menu->parentWidget();
    while (field && !IsTextField(field))
        field = field->parentWidget();
    if (!field || menu->property("scanWatched").toBool())
        return;
    menu->setProperty("scanWatched", true);
    QObject::connect(menu, &QMenu::triggered, menu, [field = QPointer<QWidget>(field)](QAction *a) {
        // The menu hears of its action before the field acts on it: the field's text is looked at
        // once the undo is done.
        if (field && IsUndoAction(a)) {
            NoteUndo(field);
            QMetaObject::invokeMethod(qApp, &ForgetScansEditedAway, Qt::QueuedConnection);
        }
    });
}

// Typing, a paste or an input method replaces the field's selection: a scan in it is edited away
// first, so the same digits coming back are not the scan's.
void BeforeReplacingSelection(QObject *watched)
{
    QString text, remaining;
    auto *line = qobject_cast<QLineEdit *>(watched);
    if (auto *combo = qobject_cast<QComboBox *>(watched))
        line = combo->lineEdit();
    if (line && line->hasSelectedText()) {
        text = line->text();
        remaining = text.left(line->selectionStart()) + text.mid(line->selectionStart() + line->selectedText().size());
    } else {
        QTextCursor cursor;
        if (auto *plain = qobject_cast<QPlainTextEdit *>(watched))
            cursor = plain->textCursor();
        else if (auto *rich = qobject_cast<QTextEdit *>(watched))
            cursor = rich->textCursor();
        if (!cursor.hasSelection())
            return;
        text = cursor.document()->toPlainText();
        remaining = text.left(cursor.selectionStart()) + text.mid(cursor.selectionEnd());
    }
    TextReplacing(FieldOf(static_cast<QWidget *>(watched)), remaining);
}

} // namespace

TextScanWatch::TextScanWatch(QObject *parent) : QObject(parent)
{
    SetEditsCell(&EditorOnCell);
}

bool TextScanWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        if (auto *menu = qobject_cast<QMenu *>(watched))
            WatchMenu(menu);
    if (!IsTextField(watched))
        return false;
    if (event->type() == QEvent::KeyRelease) {
        // The key has done its work: a scan it deleted or typed over is forgotten.
        ForgetScansEditedAway();
        return false;
    }
    if (event->type() == QEvent::InputMethod) {
        if (!static_cast<const QInputMethodEvent *>(event)->commitString().isEmpty())
            BeforeReplacingSelection(watched);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (IsModifierKey(key->key()))
        return false;
    auto *field = static_cast<QWidget *>(watched);
    if (key->matches(QKeySequence::Paste) || (!key->text().isEmpty() && key->text().at(0).isPrint()))
        BeforeReplacingSelection(watched);
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
        NoteUndo(field);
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
        Remember(field, m_run.digits());
    return false;
}

} // namespace platform
