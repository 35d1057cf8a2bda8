/*
 * Fills the window registry, which ties a name to a function that builds the window. Registering
 * only hands the functions over; a window is built when its function is called with an owner. The
 * names are the keys that callers pass, as RunProgram does with FrmLogin, so a changed name has to
 * change on both sides. RegisterWindows must therefore run before the first window is opened by
 * name.
 */
#include "app/window_table.h"

#include "admin/ui/frm_db_update.h"
#include "admin/ui/frm_options.h"
#include "catalogue/ui/catalogue_windows.h"
#include "core/ui/frm_about.h"
#include "core/ui/frm_change_psw.h"
#include "core/ui/frm_login.h"
#include "core/ui/frm_set_user.h"
#include "core/ui/window_registry.h"
#include "fridge/ui/frm_set_fridge.h"
#include "labels/ui/label_windows.h"
#include "purchasing/ui/frm_product_po.h"
#include "purchasing/ui/frm_product_po_add.h"
#include "purchasing/ui/frm_product_po_rebuild.h"
#include "purchasing/ui/frm_set_group.h"
#include "queries/ui/frm_q_all.h"
#include "queries/ui/frm_q_inventory.h"
#include "queries/ui/frm_q_tip.h"
#include "stockin/ui/frm_change_invoice_number.h"
#include "stockin/ui/frm_product_in.h"
#include "stockin/ui/frm_product_in_from_po.h"
#include "queries/ui/frm_q_cancel.h"
#include "queries/ui/frm_q_movement.h"
#include "stockout/ui/stockout_windows.h"

#include <QWidget>

// The one table of windows opened by name. A subsystem adds its windows here as it lands; until
// then the commands that open them do nothing.
void RegisterWindows()
{
    // The lambda captures nothing: the owner comes in with each call, so one entry can serve
    // different owners, and each call makes a new window.
    RegisterWindow(QStringLiteral("FrmAbout"), [](QWidget *owner) { return new FrmAbout(owner); });
    RegisterWindow(QStringLiteral("FrmCheckNew"), [](QWidget *owner) { return new FrmCheckNew(owner); });
    RegisterWindow(QStringLiteral("FrmProductPO"), [](QWidget *owner) { return new FrmProductPO(owner); });
    // This window also needs the item grid of its owner. ItemGridOf runs when the window is
    // opened, not while registering, so the owner passed at that moment has to be one it can find
    // a grid for.
    RegisterWindow(QStringLiteral("FrmProductPOAdd"),
                   [](QWidget *owner) { return new FrmProductPOAdd(owner, FrmProductPO::ItemGridOf(owner)); });
    RegisterWindow(QStringLiteral("FrmProductPORebuild"), [](QWidget *owner) { return new FrmProductPORebuild(owner); });
    RegisterWindow(QStringLiteral("FrmSetGroup"), [](QWidget *owner) { return new FrmSetGroup(owner); });
    // RunProgram opens the sign-in by exactly this name and, when that call returns false, clears
    // the status text and applies the rights itself.
    RegisterWindow(QStringLiteral("FrmLogin"), [](QWidget *owner) { return new FrmLogin(owner); });
    RegisterWindow(QStringLiteral("FrmChangePSW"), [](QWidget *owner) { return new FrmChangePSW(owner); });
    RegisterWindow(QStringLiteral("FrmCheckPSW"), [](QWidget *owner) { return new FrmCheckPSW(owner); });
    RegisterWindow(QStringLiteral("FrmSetUser"), [](QWidget *owner) { return new FrmSetUser(owner); });
    RegisterWindow(QStringLiteral("FrmSetFridge"), [](QWidget *owner) { return new FrmSetFridge(owner); });
    // The catalogue, label and stock-out windows are entered through functions of their own, so
    // look there for names that are not in this list.
    RegisterCatalogueWindows();
    RegisterWindow(QStringLiteral("FrmQAll"), [](QWidget *owner) { return new FrmQAll(owner); });
    RegisterWindow(QStringLiteral("FrmQInventory"), [](QWidget *owner) { return new FrmQInventory(owner); });
    RegisterWindow(QStringLiteral("FrmQTip"), [](QWidget *owner) { return new FrmQTip(owner); });
    RegisterLabelWindows();
    RegisterWindow(QStringLiteral("FrmProductIn"), [](QWidget *owner) { return new FrmProductIn(owner); });
    RegisterWindow(QStringLiteral("FrmProductInFromPO"), [](QWidget *owner) { return new FrmProductInFromPO(owner); });
    RegisterWindow(QStringLiteral("FrmChangeInvoiceNumber"),
                   [](QWidget *owner) { return new FrmChangeInvoiceNumber(owner); });
    RegisterStockOutWindows();
    RegisterWindow(QStringLiteral("FrmQIn"), [](QWidget *owner) { return new FrmQIn(owner); });
    RegisterWindow(QStringLiteral("FrmQOut"), [](QWidget *owner) { return new FrmQOut(owner); });
    RegisterWindow(QStringLiteral("FrmQScrap"), [](QWidget *owner) { return new FrmQScrap(owner); });
    RegisterWindow(QStringLiteral("FrmQCancel"), [](QWidget *owner) { return new FrmQCancel(owner); });
    RegisterWindow(QStringLiteral("FrmDBUpdate"), [](QWidget *owner) { return new FrmDBUpdate(owner); });
    RegisterWindow(QStringLiteral("FrmOptions"), [](QWidget *owner) { return new FrmOptions(owner); });
}
