#include "platform/real_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>

namespace platform {

// A title bar with the close button only: a window manager that also draws minimise and maximise
// buttons cuts a short box's title to a few letters, and neither button means anything here.
Qt::WindowFlags RealDialogs::boxFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

int RealDialogs::titleBarWidth(const QString &title)
{
    // The window manager's own font is unknown here: the title bar font, bold as most managers draw
    // an active title, and room for an icon and three buttons, each about a title bar high.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = qMax(24, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
    return QFontMetrics(font).horizontalAdvance(title) + 4 * bar + 2 * 8 + 2 * 12;
}

namespace {
// QMessageBox leaves only a little room beside its title and fixes its own size whenever it lays
// itself out, so the room is asked of its layout: the button row is made at least that wide.
void fitTitle(QMessageBox &box)
{
    auto *buttons = box.findChild<QDialogButtonBox *>();
    QLayout *layout = box.layout();
    if (!buttons || !layout)
        return;
    int need = RealDialogs::titleBarWidth(box.windowTitle());
    if (const QScreen *screen = box.screen())
        need = qMin(need, screen->availableGeometry().width());
    const QMargins margins = layout->contentsMargins();
    buttons->setMinimumWidth(need - margins.left() - margins.right());
}

// A question answered only by 是 or 否: Esc and the window manager's close (Alt+F4) do nothing.
// Taken as 否 they went on with what the question offered to stop (a date a year off, a lot about
// to expire, a name made of a barcode), and a scanner's stray Esc or a reflex must not answer it.
class OnlyButtonsAnswer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched == parent()) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
            return true;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

QWidget *RealDialogs::owner() const
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return m_parent;
}

Answer RealDialogs::message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                            Answer defaultButton)
{
    QMessageBox box(owner());
    Qt::WindowFlags flags = boxFlags();
    OnlyButtonsAnswer onlyButtons(&box);
    if (buttons == Buttons::YesNo) {
        // No close button either: a question of 是 and 否 is answered by one of them.
        flags.setFlag(Qt::WindowCloseButtonHint, false);
        box.installEventFilter(&onlyButtons); // the buttons pass Esc on to the box
    }
    box.setWindowFlags(flags);
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setText(text);
    switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::None: break;
    }
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::Ok: set = QMessageBox::Ok; break;
    case Buttons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(set);
    fitTitle(box);
    auto toStd = [](Answer a) {
        switch (a) {
        case Answer::Ok: return QMessageBox::Ok;
        case Answer::Cancel: return QMessageBox::Cancel;
        case Answer::Yes: return QMessageBox::Yes;
        case Answer::No: return QMessageBox::No;
        }
        return QMessageBox::Ok;
    };
    if (set.testFlag(toStd(defaultButton)))
        box.setDefaultButton(toStd(defaultButton));
    const bool wasBusy = m_busy;
    if (wasBusy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box.exec();
    if (wasBusy)
        QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: break;
    }
    // Esc or the close box: 取消 where the box has it, OK on a box of OK alone (a question of 是 and
    // 否 takes neither).
    if (buttons == Buttons::YesNo)
        return Answer::No;
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<QString> RealDialogs::input(const QString &prompt, const QString &title, const QString &initial,
                                          bool password)
{
    bool ok = false;
    const QString s = QInputDialog::getText(owner(), title.isEmpty() ? applicationTitle() : title, prompt,
                                            password ? QLineEdit::Password : QLineEdit::Normal, initial, &ok,
                                            boxFlags());
    if (!ok)
        return std::nullopt;
    return s;
}

QString RealDialogs::openFileName(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), title, folder, filter);
}

QString RealDialogs::saveFileName(const QString &title, const QString &path, const QString &filter)
{
    return QFileDialog::getSaveFileName(owner(), title, path, filter);
}

QString RealDialogs::selectFolder(const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(owner(), title, folder, QFileDialog::ShowDirsOnly);
}

bool RealDialogs::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

bool RealDialogs::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

void RealDialogs::beep() { QApplication::beep(); }

void RealDialogs::setBusyCursor(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
}

} // namespace platform
