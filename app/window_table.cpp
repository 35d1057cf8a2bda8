#include "app/window_table.h"

#include "catalogue/ui/catalogue_windows.h"
#include "core/ui/frm_about.h"
#include "core/ui/frm_change_psw.h"
#include "core/ui/frm_login.h"
#include "core/ui/frm_set_user.h"
#include "core/ui/window_registry.h"
#include "fridge/ui/frm_set_fridge.h"

#include <QWidget>

// The one table of windows opened by name. A subsystem adds its windows here as it lands; until
// then the commands that open them do nothing.
void RegisterWindows()
{
    RegisterWindow(QStringLiteral("FrmAbout"), [](QWidget *owner) { return new FrmAbout(owner); });
    RegisterWindow(QStringLiteral("FrmCheckNew"), [](QWidget *owner) { return new FrmCheckNew(owner); });
    RegisterWindow(QStringLiteral("FrmLogin"), [](QWidget *owner) { return new FrmLogin(owner); });
    RegisterWindow(QStringLiteral("FrmChangePSW"), [](QWidget *owner) { return new FrmChangePSW(owner); });
    RegisterWindow(QStringLiteral("FrmCheckPSW"), [](QWidget *owner) { return new FrmCheckPSW(owner); });
    RegisterWindow(QStringLiteral("FrmSetUser"), [](QWidget *owner) { return new FrmSetUser(owner); });
    RegisterWindow(QStringLiteral("FrmSetFridge"), [](QWidget *owner) { return new FrmSetFridge(owner); });
    RegisterCatalogueWindows();
}
