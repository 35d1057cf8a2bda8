/*
 * Enters the catalogue's windows in the window registry and runs the modal pick from a reference
 * list. The opened list and the calling field exchange the choice through the shared pick record:
 * PickFromList presets a name slot, shows the list, then copies the slot back into the field.
 */
#include "catalogue/ui/catalogue_windows.h"

#include "catalogue/reference_lists.h"
#include "catalogue/ui/frm_set_company.h"
#include "catalogue/ui/frm_set_list.h"
#include "catalogue/ui/frm_set_product.h"
#include "core/pick_result.h"
#include "core/ui/window_registry.h"

#include <QLineEdit>
#include <QPointer>

void RegisterCatalogueWindows()
{
    for (const ReferenceList &list : ReferenceLists()) {
        // The factory runs long after this loop, so it captures a pointer to the entry, which
        // lives in a constant table.
        const ReferenceList *l = &list;
        RegisterWindow(QLatin1String(list.window), [l](QWidget *owner) { return new FrmSetList(*l, owner); });
    }
    RegisterWindow(QStringLiteral("FrmSetCompany"), [](QWidget *owner) { return new FrmSetCompany(owner); });
    RegisterWindow(QStringLiteral("FrmSetProduct"), [](QWidget *owner) { return new FrmSetProduct(owner); });
}

QString &PickNameSlot(const ReferenceList &list)
{
    PickResultRecord &pick = PickResult();
    const QLatin1String table(list.table);
    if (table == QLatin1String("TB_UNIT"))
        return pick.Unit;
    if (table == QLatin1String("TB_MANUFACTURER"))
        return pick.Manufacturer;
    if (table == QLatin1String("TB_STORAGECONDITION"))
        return pick.StorageCondition;
    if (table == QLatin1String("TB_CATEGORY"))
        return pick.Category;
    if (table == QLatin1String("TB_SUPPLIER"))
        return pick.Supplier;
    if (table == QLatin1String("TB_LOCATION"))
        return pick.Location;
    if (table == QLatin1String("TB_DEPARTMENT"))
        return pick.Department;
    // Reached by any table not named above, so a new list needs its own branch.
    return pick.Handling;
}

qint32 *PickNumberSlot(const ReferenceList &list)
{
    const QLatin1String table(list.table);
    if (table == QLatin1String("TB_MANUFACTURER"))
        return &PickResult().ManufacturerID;
    if (table == QLatin1String("TB_SUPPLIER"))
        return &PickResult().SupplierID;
    return nullptr;
}

void PickFromList(const QString &window, QLineEdit *field, QWidget *next, QWidget *owner)
{
    const ReferenceList *list = FindReferenceList(window);
    if (!list)
        return;
    QString &slot = PickNameSlot(*list);
    slot = list->contacts ? QString() : field->text();
    // Set before the window is created, so its constructor already sees the mode.
    PickMode() = true;
    QWidget *w = CreateRegisteredWindow(window, owner);
    if (auto *dialog = qobject_cast<MasterDataDialog *>(w))
        dialog->setPickFor(window);
    // The caller may be closed while the list is open (the dispatcher closes working windows).
    const QPointer<QLineEdit> target(field);
    // Either widget may be destroyed during RunModal; its QPointer then reads null and the widget
    // is left alone.
    const QPointer<QWidget> then(next);
    RunModal(w);
    if (target) {
        target->setText(slot);
        if (then)
            then->setFocus();
    }
    // Cleared even when the field is gone, or later windows would still open as pickers.
    PickMode() = false;
}
