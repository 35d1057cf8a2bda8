#pragma once
// FrmPopMenu: the hidden holder of the four pop-up menus (categories, reagent search method,
// paper kind, recent suppliers). Loaded on first use; windows that fill or pop up its category,
// supplier or search-method menu unload it when they close.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;

class FrmPopMenu : public QWidget {
    Q_OBJECT
public:
    explicit FrmPopMenu(QWidget *parent = nullptr);

    QMenu *MNU_CG;
    QMenu *MNU_QR;
    QMenu *MNU_PG;
    QMenu *MNU_SPL;
    QList<QAction *> MNU_Category;
    QList<QAction *> MNU_QueryReagent;
    QList<QAction *> MNU_Page;
    QList<QAction *> MNU_Supplier;

    // The print preview's paper button, whose caption a paper item takes.
    QPointer<QAbstractButton> CmdPage;

    // Captions 5200 to 5203 and the check mark on the current method (entry windows, on load).
    void SetQueryReagentItems();

    // Pops a menu up under a widget and returns once it has closed (a chosen item's click has run).
    // The search-method and supplier menus are set up anew first.
    void PopUp(QMenu *menu, QWidget *under);

private:
    void replaceItems(QMenu *menu, QList<QAction *> &items, const QStringList &captions,
                      const std::function<void(const QString &)> &pick);
    friend void FillCategoryMenu();
    friend void FillCategoryMenuAfter(const QString &first);
    friend void FillSupplierMenu();
};

// The holder, loaded when needed.
FrmPopMenu &PopMenu();
bool PopMenuLoaded();
// Drops the holder with every item made at run time and every check mark.
void UnloadPopMenu();

// The category menu lists every distinct category of the catalogue; the supplier menu the
// suppliers of stock-ins not cancelled in the 365 days before the start-up date.
void FillCategoryMenu();
void FillSupplierMenu();
// The category menu with a first item of the caller's own (the ledger's "all categories").
void FillCategoryMenuAfter(const QString &first);
// Pops the category menu up under a widget, filled anew just before (after the caller's own first
// item, when one is given): the holder is shared, and a window closing late may have unloaded it
// or another window refilled it since this window's load.
void PopUpCategoryMenu(QWidget *under, const QString &first = QString());

// How a menu runs: the real one shows it; tests choose an item (and trigger it) or none.
using MenuRunner = std::function<QAction *(QMenu *menu, const QPoint &at)>;
void SetMenuRunner(MenuRunner runner);

// Codes of the paper items in item order ("A4", "A5", "D1", "D2", "D3", "U1").
QStringList PaperKindCodes();
