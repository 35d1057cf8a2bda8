/*
 * Lets the user pick a database file and runs the migration on it. The path box drives the window:
 * browse() fills it, its textChanged signal switches the run button, and migrate() passes its text
 * and the source opener to the run object, then keeps the outcome. Ending the dialog closes the
 * run's data objects.
 */
#include "admin/ui/frm_db_update.h"

#include "core/ui/look.h"
#include "platform/dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmDBUpdate::FrmDBUpdate(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    const QString title = QStringLiteral("数据库从5.68版本升级到6.0版本");
    setWindowTitle(title);
    setFixedSize(Twips(6615), Twips(2745));

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *label = new QLabel(QStringLiteral("5.68版本数据库："), frame);
    m_text1 = new QLineEdit(frame);
    m_text1->setEnabled(false); // only the browse button fills it
    auto *hint = new QLabel(QStringLiteral("AppPath\\Data目录下要准备好空白的数据库emptyDB.dat"), frame);
    m_command1 = new QPushButton(QStringLiteral("浏览"), frame);
    m_ok = new QPushButton(title, frame);
    m_ok->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("关闭"), frame);
    m_command1->setMinimumWidth(Twips(1410));
    m_cancel->setMinimumWidth(Twips(1410));

    auto *grid = new QGridLayout(frame);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text1, 1, 0);
    grid->addWidget(m_command1, 1, 1);
    grid->addWidget(hint, 2, 0, 1, 2);
    grid->addWidget(m_ok, 3, 0);
    grid->addWidget(m_cancel, 3, 1);
    grid->setColumnStretch(0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);

    connect(m_command1, &QPushButton::clicked, this, &FrmDBUpdate::browse);
    // The button starts disabled and follows the text from here on, so migrate() cannot be clicked
    // with an empty path.
    connect(m_text1, &QLineEdit::textChanged, this, [this](const QString &t) { m_ok->setEnabled(!t.isEmpty()); });
    connect(m_ok, &QPushButton::clicked, this, &FrmDBUpdate::migrate);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // QDialog emits finished for the close button and the title bar's close box alike, so both
    // release the data objects.
    connect(this, &QDialog::finished, this, [this] { CloseDataObjects(); });
}

void FrmDBUpdate::browse()
{
    // Drops the old path first, so the run button is off while the file dialog is open.
    m_text1->clear();
    m_text1->setText(platform::dialogs().openFileName(QStringLiteral("请选择5.68数据库"), QString(), QString()));
}

void FrmDBUpdate::migrate()
{
    // The run takes no other input until it ends.
    setEnabled(false);
    m_outcome = m_run.Run(m_text1->text(), m_open);
    setEnabled(true);
}
