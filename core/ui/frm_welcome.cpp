/*
 * Asks for a name and does not let the user leave without one. OK goes through confirm, which
 * saves and accepts; Esc and the close button go through reject and closeEvent, which share the
 * nameTyped test with it.
 */
#include "core/ui/frm_welcome.h"

#include "core/startup.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

FrmWelcome::FrmWelcome(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(GetText(2801));
    setFixedSize(Twips(6540), Twips(2700));

    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    auto *prompt = new QLabel(GetText(2802) + QLatin1Char('\n') + GetText(2803), this);
    prompt->setWordWrap(true);
    m_company = new QLineEdit(this);
    m_ok = new QPushButton(GetText(5015), this);
    // Enter in the name field then clicks OK.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(prompt, 0, 1);
    layout->addWidget(m_company, 1, 1);
    layout->addWidget(m_ok, 2, 1, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    m_company->setFocus();
    connect(m_ok, &QPushButton::clicked, this, &FrmWelcome::confirm);
}

// Blanks alone do not count: three spaces trim to an empty string.
bool FrmWelcome::nameTyped() const { return !m_company->text().trimmed().isEmpty(); }

void FrmWelcome::confirm()
{
    if (!nameTyped()) {
        platform::msgBox(GetText(2802) + QLatin1Char('\n') + GetText(2803), platform::Icon::Information);
        return;
    }
    // The text is passed on as typed, not trimmed. If saving reports false, the window stays open
    // with the entry kept.
    if (SaveWelcomeCompany(m_company->text()))
        accept();
}

// Closing without OK is refused while no name is typed; with a name it saves nothing.
void FrmWelcome::reject()
{
    if (nameTyped())
        QDialog::reject();
}

void FrmWelcome::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent calls reject() while the window is visible. The Accepted test lets a
    // close that follows accept() through, whatever the field holds.
    if (nameTyped() || result() == QDialog::Accepted)
        QDialog::closeEvent(event);
    else
        event->ignore();
}
