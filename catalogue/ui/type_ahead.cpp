#include "catalogue/ui/type_ahead.h"

#include "core/pinyin.h"
#include "catalogue/reference_lists.h"
#include "core/common.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/pick_result.h"
#include "core/texts.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "reports/grid_layouts.h"

#include <QKeyEvent>
#include <QLineEdit>

TypeAheadList::TypeAheadList(platform::ListGrid *grid, QObject *parent) : QObject(parent), m_grid(grid)
{
    // The list never takes the focus: a click on it leaves the field to take the entry.
    m_grid->setFocusPolicy(Qt::NoFocus);
    connect(m_grid, &platform::ListGrid::Click, this, [this] {
        if (!showsEntries())
            return;
        QLineEdit *field = fieldOfTag();
        TipGet();
        if (field && m_fields.value(field).next)
            m_fields.value(field).next->setFocus();
    });
    Reset();
}

void TypeAheadList::addField(QLineEdit *field, const ReferenceList &list, QWidget *nextOnClick)
{
    m_fields.insert(field, {&list, nextOnClick});
    field->installEventFilter(this);
    // Typing, pasting and input-method entry all change the text the same way.
    connect(field, &QLineEdit::textEdited, this, [this, field] { Search(field); });
}

void TypeAheadList::Reset() { ResetGrid(*m_grid); }

bool TypeAheadList::showsEntries() const { return m_grid->Cols() >= 2 && m_grid->Rows() >= 2; }

QLineEdit *TypeAheadList::fieldOfTag() const
{
    for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it)
        if (m_grid->Tag() == QLatin1String(it.value().list->tipTag))
            return it.key();
    return nullptr;
}

void TypeAheadList::Search(QLineEdit *field)
{
    const ReferenceList *list = m_fields.value(field).list;
    const QString text = field->text();
    if (!list || text.isEmpty())
        return;
    try {
        const db::ResultSet rows = SearchReferenceRows(*list, text);
        if (text == QLatin1String(" "))
            field->clear();
        BindGrid(*m_grid, rows);
        SetGridShow(QLatin1String(list->layoutKey), *m_grid);
        m_grid->SetTag(QLatin1String(list->tipTag));
        if (m_grid->Rows() > 1) {
            m_grid->SetRow(1);
            m_grid->SetCol(0);
        }
    } catch (const AppError &e) {
        ShowError(e);
    }
}

void TypeAheadList::TipGet()
{
    QLineEdit *field = fieldOfTag();
    if (!field)
        return;
    const ReferenceList &list = *m_fields.value(field).list;
    if (showsEntries()) {
        const int r = m_grid->Row();
        if (r < 1)
            return;
        field->setText(m_grid->TextMatrix(r, 2));
        const qint32 id = m_grid->TextMatrix(r, 0).toInt();
        if (QLatin1String(list.table) == QLatin1String("TB_MANUFACTURER"))
            PickResult().ManufacturerID = id;
        else if (QLatin1String(list.table) == QLatin1String("TB_SUPPLIER"))
            PickResult().SupplierID = id;
        emit fieldTaken(field);
        return;
    }
    if (!field->text().trimmed().isEmpty())
        addEntry(field, list);
}

void TypeAheadList::addEntry(QLineEdit *field, const ReferenceList &list)
{
    const QString name = field->text().trimmed();
    const platform::Answer a =
        platform::msgBox(GetText(list.questionText1) + name + GetText(list.questionText2), platform::Icon::Question,
                         platform::Buttons::YesNo, platform::Answer::Yes);
    if (a != platform::Answer::Yes) {
        if (list.emptyOnNo) {
            field->clear();
            emit fieldTaken(field);
        }
        return;
    }
    try {
        const TooLong tooLong = FirstTooLong(QLatin1String(list.table), {GetPinyinCode(name), name});
        if (tooLong.index >= 0) {
            WarnTooLong(GetText(list.nameLabelText), tooLong.width);
            return;
        }
        const qint32 id = AddNamedEntry(list, name, GetPinyinCode(name));
        if (QLatin1String(list.table) == QLatin1String("TB_MANUFACTURER"))
            PickResult().ManufacturerID = id;
        else if (QLatin1String(list.table) == QLatin1String("TB_SUPPLIER"))
            PickResult().SupplierID = id;
    } catch (const AppError &e) {
        ShowError(e);
    }
}

bool TypeAheadList::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field || !m_fields.contains(field))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const int r = m_grid->Row();
            if (key == Qt::Key_Up && r > 1)
                m_grid->SetRow(r - 1);
            else if (key == Qt::Key_Down && r >= 1 && r < m_grid->Rows() - 1)
                m_grid->SetRow(r + 1);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !m_busy
               && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason
               && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        // Leaving the field takes the entry, only while the list shows this field's search.
        if (m_grid->Tag() == QLatin1String(m_fields.value(field).list->tipTag)) {
            m_busy = true;
            TipGet();
            m_busy = false;
        }
    }
    return QObject::eventFilter(watched, event);
}
