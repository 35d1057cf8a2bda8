#include "core/ui/lookup_list.h"

#include "core/common.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/texts.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

namespace {
bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr
           || key == Qt::Key_Meta;
}
} // namespace

LookupList::LookupList(platform::ListGrid *grid, QObject *parent) : QObject(parent), m_grid(grid)
{
    // The list never takes the focus: a click on it leaves the field to take the entry.
    m_grid->setFocusPolicy(Qt::NoFocus);
    connect(m_grid, &platform::ListGrid::Click, this, [this] {
        if (!showsEntries())
            return;
        QLineEdit *field = fieldOfTag();
        if (!field)
            return;
        const QPointer<QWidget> next = m_fields.value(field).nextOnClick;
        m_busy = true;
        TipGet();
        m_busy = false;
        if (next)
            next->setFocus();
    });
    Reset();
}

void LookupList::addField(QLineEdit *field, LookupSource source)
{
    m_fields.insert(field, std::move(source));
    field->installEventFilter(this);
    connect(field, &QLineEdit::textEdited, this, [this, field] {
        emit fieldEdited(field);
        m_searchedForKey = true;
        Search(field);
    });
}

void LookupList::Reset()
{
    ResetGrid(*m_grid);
    // The blank row is no entry to take: nothing shows highlighted until a search lists rows.
    m_grid->clearSelection();
}

bool LookupList::showsEntries() const { return m_grid->Cols() >= 2 && m_grid->Rows() >= 2; }

QLineEdit *LookupList::fieldOfTag() const
{
    if (m_grid->Tag().isEmpty())
        return nullptr;
    for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it)
        if (it.value().tag == m_grid->Tag())
            return it.key();
    return nullptr;
}

void LookupList::Show(const db::ResultSet &rows, const QString &layoutKey, const QString &tag)
{
    // A list the window capped itself (the stock-out lot list) leaves no cap on this one's columns.
    m_grid->ClearColFitLimits();
    BindGrid(*m_grid, rows);
    SetGridShow(layoutKey, *m_grid);
    m_grid->SetTag(tag);
    if (m_grid->Rows() > 1) {
        m_grid->SetRow(1);
        m_grid->SetCol(0);
    }
}

void LookupList::Search(QLineEdit *field)
{
    const auto it = m_fields.constFind(field);
    const QString text = field->text();
    if (it == m_fields.constEnd() || text.isEmpty() || !it->rows)
        return;
    try {
        const std::optional<db::ResultSet> rows = it->rows(text);
        if (text == QLatin1String(" "))
            field->clear();
        if (rows)
            Show(*rows, it->layoutKey, it->tag);
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void LookupList::TipGet()
{
    QLineEdit *field = fieldOfTag();
    if (!field)
        return;
    const LookupSource &source = m_fields[field];
    if (showsEntries()) {
        if (m_grid->Row() < 1 || !source.take)
            return;
        try {
            source.take(m_grid->Row());
        } catch (const std::exception &e) {
            ShowError(e);
        }
        emit fieldTaken(field);
        return;
    }
    if (!field->text().trimmed().isEmpty() && source.whenEmpty)
        source.whenEmpty(field);
}

void LookupList::TakeFirst(QLineEdit *field)
{
    if (showsEntries()) {
        m_grid->SetRow(1);
        m_busy = true;
        TipGet();
        m_busy = false;
    }
    field->setFocus();
}

void LookupList::ListAll(QLineEdit *field)
{
    field->setText(QStringLiteral(" "));
    Search(field);
    TakeFirst(field);
}

bool LookupList::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && m_fields.contains(field)) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (keyPressed(field, static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::KeyRelease: keyReleased(field, static_cast<QKeyEvent *>(event)); break;
        case QEvent::FocusOut:
            if (fieldLeft(field, static_cast<QFocusEvent *>(event)))
                return true;
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool LookupList::keyPressed(QLineEdit *field, const QKeyEvent *key)
{
    // Alt with a letter is a button's key: one that no button has types nothing here (Qt would
    // type the letter and search for it). Ctrl+Alt stays, the AltGr of some keyboards.
    if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) && !key->text().isEmpty())
        return true;
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        m_pressedIn.remove(key->key());
    else if (!key->isAutoRepeat())
        m_pressedIn.insert(key->key(), field);
    if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
        return false;
    const int r = m_grid->Row();
    if (key->key() == Qt::Key_Up && r > 1)
        m_grid->SetRow(r - 1);
    else if (key->key() == Qt::Key_Down && r >= 1 && r < m_grid->Rows() - 1)
        m_grid->SetRow(r + 1);
    return true;
}

void LookupList::keyReleased(QLineEdit *field, const QKeyEvent *key)
{
    // Any other key pressed here lists the matches again, also one that left the text as it
    // was (Left, Right); a key that edited the text has searched already.
    if (key->isAutoRepeat() || IsModifierKey(key->key()))
        return;
    const bool searched = std::exchange(m_searchedForKey, false);
    // A modifier's own release, and a key that went down elsewhere (Enter or Tab that moved
    // the focus here, a button's letter, which the button took) or with Alt or Ctrl held,
    // search nothing: a search lists anew and empties what the pick had filled in, so the
    // release of Alt+S, or of its S after Alt, emptied the amount and the hidden price before
    // the booking read them. The letter's release comes after Alt's as often as before it.
    if (m_pressedIn.take(key->key()) != field || (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        break;
    default:
        if (!searched)
            Search(field);
    }
}

bool LookupList::fieldLeft(QLineEdit *field, const QFocusEvent *event)
{
    if (m_busy)
        return false;
    // Focus lost to another window or a pop-up is no leaving of the field, and neither is the
    // closing of its window (the field is hidden by then): that asks nothing and takes nothing.
    // Nor is the menu bar's taking it on a lone Alt: the highlighted row was taken and the
    // scans that followed ran menu commands, so the typing and the lot were lost; Esc or a
    // second Alt hands the field back as it was.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason
        || !field->isVisible() || m_grid->Tag() != m_fields.value(field).tag)
        return false;
    m_busy = true;
    TipGet();
    m_busy = false;
    // Given the focus back while being left (a refused new name, a top-up): the field never lost
    // it, and its own leaving (which drops the selection) must not run.
    return field->hasFocus();
}

bool AskAddEntry(int text1, const QString &name, int text2, platform::Answer defaultButton)
{
    return platform::msgBox(GetText(text1) + name.trimmed() + GetText(text2), platform::Icon::Question,
                            platform::Buttons::YesNo, defaultButton)
        == platform::Answer::Yes;
}
