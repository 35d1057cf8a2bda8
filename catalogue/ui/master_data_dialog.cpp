/*
 * Runs the master-data windows as a chain of modal dialogs and gives their edit panels shared
 * helpers. A press on a bar button leaves the name of the wanted window in m_next and closes the
 * dialog; exec then creates that window from the registry, hands on the pick request and runs it,
 * until one closes without naming a successor. Each window saves its position once, in done. The
 * free functions move texts between a grid row, whose column 0 holds the number, and the edit
 * fields.
 */
#include "catalogue/ui/master_data_dialog.h"

#include "catalogue/master_data.h"
#include "catalogue/reference_lists.h"
#include "core/grid_tools.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/refuse_on_leaving.h"
#include "core/ui/window_registry.h"
#include "core/user_state.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "core/print_request.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

struct NavEntry {
    const char *window;
    int captionText;
    int right;
};
// A row's place is its button's index: the constructor reads rows 0 to 8 and onNav tests for 8, so
// moving FrmSetCompany would put the super-user test on another window.
constexpr NavEntry kNav[] = {
    {"FrmSetUnit", 6005, 20},       {"FrmSetManufacturer", 6006, 21}, {"FrmSetStorageCondition", 6008, 22},
    {"FrmSetCategory", 6010, 23},   {"FrmSetSupplier", 6024, 24},     {"FrmSetLocation", 6030, 25},
    {"FrmSetDepartment", 6044, 26}, {"FrmSetHandling", 6045, 27},     {"FrmSetCompany", 902, 29},
};

} // namespace

void SetPanelColour(QWidget *panel, bool editMode)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, editMode ? QColor(0xC0, 0xFF, 0xFF) : QApplication::palette().color(QPalette::Button));
    panel->setPalette(p);
    // A child widget leaves its background to its parent unless auto fill is on; without it the
    // new Window colour would not show.
    panel->setAutoFillBackground(true);
}

void SetPanelMode(QGroupBox *panel, const QString &title, bool editMode)
{
    AddMode() = !editMode;
    panel->setTitle(title);
    SetPanelColour(panel, editMode);
}

int ClickedEntryRow(const platform::ListGrid &grid)
{
    if (grid.Rows() < 2 || grid.Cols() < 2)
        return 0;
    const int r = grid.Row();
    if (r < 1 || grid.TextMatrix(r, 0).isEmpty())
        return 0;
    return r;
}

void ShowRowInFields(const platform::ListGrid &grid, int row, const QList<QLineEdit *> &fields, int from)
{
    // Stops at whichever runs out first: with three columns only fields 0 and 1 are filled, from
    // columns 1 and 2, and later fields keep their text.
    for (int k = from; k < fields.size() && k + 1 < grid.Cols(); ++k)
        fields[k]->setText(grid.TextMatrix(row, k + 1));
}

QStringList FieldTexts(const QList<QLineEdit *> &fields)
{
    QStringList texts;
    for (const QLineEdit *e : fields)
        texts.append(e->text());
    return texts;
}

QList<platform::ScanSource> FieldSources(const QList<QLineEdit *> &fields)
{
    QList<platform::ScanSource> from;
    for (const QLineEdit *e : fields)
        from.append(e);
    return from;
}

void RefuseContactScansOnLeaving(const QList<QLineEdit *> &fields, const QStringList *stored)
{
    for (int k = 2; k < fields.size(); ++k) {
        QLineEdit *field = fields[k];
        // The lambda holds the list's address, not a copy, so it compares with the row loaded
        // last; the list must outlive the fields. Past its end, value gives an empty string.
        new RefuseOnLeaving(field, [field, k, stored] { return ContactScanRefusal(k, field, field->text(), stored->value(k)); });
    }
}

void ExportListGrid(QWidget *owner, platform::ListGrid *grid, const QString &title, int firstCol)
{
    if (grid->Rows() < 2 || grid->Cols() < 2)
        return;
    PrintRequest().Title = title;
    PrintRequest().Grid = grid;
    ExportGrid(owner, *grid, title, firstCol, true);
    PrintRequest().Grid = nullptr;
}


void PlaceTwips(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

QStringList MasterDataDialog::NavWindows()
{
    QStringList names;
    for (const NavEntry &e : kNav)
        names.append(QLatin1String(e.window));
    return names;
}

MasterDataDialog::MasterDataDialog(const QString &name, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setFixedSize(Twips(8955), Twips(7695));
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    setFont(f);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PicForm"));
    PlaceTwips(bar, 180, 7080, 8560, 405);
    for (int i = 0; i < 9; ++i) {
        auto *b = new QPushButton(GetText(kNav[i].captionText), bar);
        b->setObjectName(QStringLiteral("CmdForm%1").arg(i));
        // Push buttons in a QDialog react to Enter by default; switched off, the key reaches
        // keyPressEvent, which swallows it.
        b->setAutoDefault(false);
        // Nine steps of 945 put the last button at 7560 to 8505, just inside the bar's 8560.
        PlaceTwips(b, 945 * i, 0, 945, 345);
        // The states are those of the menu items when the window opens.
        b->setEnabled(HasRight(kNav[i].right));
        connect(b, &QPushButton::clicked, this, [this, i] { onNav(i); });
        m_nav.append(b);
    }
    placeAtRememberedPosition();
}

void MasterDataDialog::placeAtRememberedPosition() { move(Twips(Options().FormLeft), Twips(Options().FormTop)); }

void MasterDataDialog::onNav(int index)
{
    if (index == 8 && !CurrentUser().SuperUser) {
        platform::msgBox(GetText(3364), platform::Icon::Critical);
        return;
    }
    // Set before reject, since exec reads m_next once the dialog's loop has ended.
    m_next = QLatin1String(kNav[index].window);
    reject();
}

void MasterDataDialog::done(int result)
{
    // Every way out stores the position once: buttons, Esc, the title bar's close box, a pick.
    if (!m_unloaded) {
        m_unloaded = true;
        const QPoint at = isVisible() ? frameGeometry().topLeft() : pos();
        // Pixels become twips at 15 each: x = 100 is stored as 1500.
        SaveMasterDataPosition(at.x() * 15.0, at.y() * 15.0);
    }
    QDialog::done(result);
}

void MasterDataDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter moves between fields; it never presses a button by itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

int MasterDataDialog::exec()
{
    int result = QDialog::exec();
    QString next = m_next;
    // A loop, not nested dialogs: a long series of switches uses no stack.
    while (!next.isEmpty()) {
        QWidget *w = CreateRegisteredWindow(next, parentWidget());
        auto *window = qobject_cast<MasterDataDialog *>(w);
        if (!window) {
            delete w;
            break;
        }
        // Without this, a list reached over the bar would not know that the opener waits for its
        // pick.
        window->m_pickFor = m_pickFor;
        window->placeAtRememberedPosition();
        // The qualified call skips the override; the plain one would start a second chain inside
        // this one.
        result = window->QDialog::exec();
        next = window->m_next;
        delete window;
    }
    return result;
}
