#include "catalogue/ui/catalogue_windows.h"

#include "catalogue/reference_lists.h"
#include "catalogue/ui/frm_set_company.h"
#include "catalogue/ui/frm_set_list.h"
#include "catalogue/ui/frm_set_product.h"
#include "core/ui/window_registry.h"

void RegisterCatalogueWindows()
{
    for (const ReferenceList &list : ReferenceLists()) {
        const ReferenceList *l = &list;
        RegisterWindow(QLatin1String(list.window), [l](QWidget *owner) { return new FrmSetList(*l, owner); });
    }
    RegisterWindow(QStringLiteral("FrmSetCompany"), [](QWidget *owner) { return new FrmSetCompany(owner); });
    RegisterWindow(QStringLiteral("FrmSetProduct"), [](QWidget *owner) { return new FrmSetProduct(owner); });
}

void PickFromList(const QString &window, QWidget *owner)
{
    QWidget *w = CreateRegisteredWindow(window, owner);
    if (auto *list = qobject_cast<MasterDataDialog *>(w))
        list->setPickFor(window);
    RunModal(w);
}
