/*
 * Keeps four popup menus in one shared widget that is created on first use and can be unloaded at
 * any time. The fill functions rebuild the category and supplier items from their lists, and PopUp
 * shows a menu through a replaceable runner. A pick is not returned to the caller: its handler
 * writes it to PickResult or Options, where the caller reads it afterwards.
 */
#include "core/ui/frm_pop_menu.h"

#include "core/common.h"
#include "core/menu_lists.h"
#include "core/pick_result.h"
#include "core/settings.h"
#include "core/texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {
// Becomes null by itself when the holder is deleted, which lets PopMenu() build a new one.
QPointer<FrmPopMenu> g_holder;

QAction *showMenu(QMenu *menu, const QPoint &at) { return menu->exec(at); }

MenuRunner &runner()
{
    static MenuRunner r = showMenu;
    return r;
}

// The order must match the captions from text 6210 on: index 2 shows text 6212 and stores "D1".
const char *const PaperCodes[] = {"A4", "A5", "D1", "D2", "D3", "U1"};

} // namespace

FrmPopMenu::FrmPopMenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmPopMenu"));
    setWindowTitle(QStringLiteral("弹出菜单"));
    MNU_CG = new QMenu(QStringLiteral("类别"), this);
    MNU_QR = new QMenu(QStringLiteral("试剂检索方法"), this);
    MNU_PG = new QMenu(QStringLiteral("纸张"), this);
    MNU_SPL = new QMenu(QStringLiteral("供应商"), this);

    replaceItems(MNU_CG, MNU_Category, {QString()}, [](const QString &c) { PickResult().Category = c; });
    replaceItems(MNU_SPL, MNU_Supplier, {QString()}, [](const QString &c) { PickResult().Supplier = c; });

    for (int i = 0; i < 4; ++i) {
        QAction *a = MNU_QR->addAction(QString());
        a->setCheckable(true);
        MNU_QueryReagent << a;
        // Qt toggles a checkable item before this runs. Clicking the current item unchecks it, and
        // the last setChecked puts the mark back, so exactly one of the four stays checked.
        connect(a, &QAction::triggered, this, [this, i] {
            bool ok = false;
            int current = Options().Query_Reagent_Kind.toInt(&ok);
            if (!ok || current < 0 || current > 3)
                current = 0; // a hand-edited store reads as automatic
            MNU_QueryReagent[current]->setChecked(false);
            Options().Query_Reagent_Kind = QString::number(i);
            MNU_QueryReagent[i]->setChecked(true);
            SaveSetting(QStringLiteral("Query_Reagent_Kind"), Options().Query_Reagent_Kind);
        });
    }

    for (int i = 0; i < 6; ++i) {
        QAction *a = MNU_PG->addAction(GetText(6210 + i));
        MNU_Page << a;
        connect(a, &QAction::triggered, this, [this, a, i] {
            // The button is optional; the paper code is set either way, in Options only, with no
            // SaveSetting here.
            if (CmdPage)
                CmdPage->setText(a->text());
            Options().PageKind = QLatin1String(PaperCodes[i]);
        });
    }
}

// Deletes the old actions together with their connections and keeps items in step with the menu.
// Each handler owns a copy of pick and passes on the caption as it reads when clicked.
void FrmPopMenu::replaceItems(QMenu *menu, QList<QAction *> &items, const QStringList &captions,
                              const std::function<void(const QString &)> &pick)
{
    for (QAction *a : items) {
        menu->removeAction(a);
        delete a;
    }
    items.clear();
    for (const QString &caption : captions) {
        QAction *a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [a, pick] { pick(a->text()); });
        items << a;
    }
}

// Reads the setting with the same fallback as the click handler: "2" checks the third item, while
// "7" or "abc" checks the first.
void FrmPopMenu::SetQueryReagentItems()
{
    bool ok = false;
    int current = Options().Query_Reagent_Kind.toInt(&ok);
    if (!ok || current < 0 || current > 3)
        current = 0;
    for (int i = 0; i < MNU_QueryReagent.size(); ++i) {
        MNU_QueryReagent[i]->setText(GetText(5200 + i));
        MNU_QueryReagent[i]->setChecked(i == current);
    }
}

void FrmPopMenu::PopUp(QMenu *menu, QWidget *under)
{
    // The holder is shared, and a window closing after the next one has loaded unloads it: the
    // lists a window set up at its load are set up again here, whatever windows came and went.
    if (menu == MNU_QR)
        SetQueryReagentItems();
    else if (menu == MNU_SPL)
        FillSupplierMenu();
    // Opens at the widget's lower left corner: one 25 pixels high at screen position (100, 200)
    // gives (100, 225). Without a widget the mouse position is used.
    const QPoint at = under ? under->mapToGlobal(QPoint(0, under->height())) : QCursor::pos();
    runner()(menu, at);
}

FrmPopMenu &PopMenu()
{
    if (!g_holder)
        g_holder = new FrmPopMenu;
    return *g_holder;
}

bool PopMenuLoaded() { return !g_holder.isNull(); }

void UnloadPopMenu() { delete g_holder.data(); }

// A refill replaces every item, so a holder that was not unloaded since the last fill still
// shows exactly the current list.
void FillCategoryMenu()
{
    FrmPopMenu &h = PopMenu();
    try {
        // Read before anything is replaced, so if this throws, the previous items stay. An empty
        // list becomes one blank item, and picking it stores an empty category.
        QStringList captions = CategoryMenuItems();
        if (captions.isEmpty())
            captions << QString();
        h.replaceItems(h.MNU_CG, h.MNU_Category, captions, [](const QString &c) { PickResult().Category = c; });
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

void FillCategoryMenuAfter(const QString &first)
{
    FrmPopMenu &h = PopMenu();
    try {
        const QStringList captions =
            QStringList{first} + CategoryMenuItems();
        h.replaceItems(h.MNU_CG, h.MNU_Category, captions, [](const QString &c) { PickResult().Category = c; });
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

// Fills the categories itself, because PopUp does not refresh this menu and cannot know the extra
// first item.
void PopUpCategoryMenu(QWidget *under, const QString &first)
{
    if (first.isEmpty())
        FillCategoryMenu();
    else
        FillCategoryMenuAfter(first);
    PopMenu().PopUp(PopMenu().MNU_CG, under);
}

void FillSupplierMenu()
{
    FrmPopMenu &h = PopMenu();
    try {
        QStringList captions = SupplierMenuItems();
        if (captions.isEmpty())
            captions << QString();
        h.replaceItems(h.MNU_SPL, h.MNU_Supplier, captions, [](const QString &c) { PickResult().Supplier = c; });
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

// An empty runner restores the normal QMenu::exec.
void SetMenuRunner(MenuRunner r)
{
    runner() = r ? std::move(r) : MenuRunner(showMenu);
}

// Same order as the items of MNU_Page, so an index fits both.
QStringList PaperKindCodes()
{
    QStringList codes;
    for (const char *c : PaperCodes)
        codes << QLatin1String(c);
    return codes;
}
