#include "core/ui/widget_helpers.h"

#include "core/common.h"
#include "core/data_access.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QSignalBlocker>
#include <QWidget>

QLabel *RequiredMark(QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("*"), parent);
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

void FillCombo(QComboBox *combo, const QString &statement, bool addBlank, const QVariantList &params)
{
    try {
        combo->clear();
        if (addBlank)
            combo->addItem(QString());
        Recordset &rs = OpenRecordset(statement, params);
        if (rs.RecordCount() == 0) {
            rs.Close();
            return;
        }
        platform::dialogs().setBusyCursor(true);
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString s = rs.Text(0);
            if (!s.isEmpty())
                combo->addItem(s);
        }
        rs.Close();
        platform::dialogs().setBusyCursor(false);
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void EnterToTab(int keyAscii)
{
    if (keyAscii != 13)
        return;
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(focus, &tab);
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier)
            EnterToTab(13);
    }
    return QObject::eventFilter(watched, event);
}

bool FocusBackColor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto *w = qobject_cast<QWidget *>(watched)) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, event->type() == QEvent::FocusIn ? QColor(255, 255, 192) : QColor(Qt::white));
            w->setPalette(p);
        }
    }
    return QObject::eventFilter(watched, event);
}

void MarkEntryField(QWidget *field)
{
    field->installEventFilter(new FocusBackColor(field));
    field->installEventFilter(new EnterAsTab(field));
}

LazyCombo::LazyCombo(QString statement, QWidget *parent, bool addBlank)
    : QComboBox(parent), m_statement(std::move(statement)), m_addBlank(addBlank)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void LazyCombo::showPopup()
{
    Fill();
    QComboBox::showPopup();
}

void LazyCombo::Fill()
{
    if (count() > 0)
        return;
    const QString text = currentText();
    const QSignalBlocker block(this);
    FillCombo(this, m_statement, m_addBlank);
    if (isEditable()) {
        setCurrentIndex(-1);
        setEditText(text);
    }
}

void CloseStockWindow(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

void FocusInWorkingWindow(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            if (QMdiArea *area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            break;
        }
    control->setFocus();
}
