/*
 * Fills the window table with six entries, each a name and a captureless lambda that builds the
 * widget with the given owner as its constructor argument.
 */
#include "stockout/ui/stockout_windows.h"

#include "core/ui/window_registry.h"
#include "stockout/ui/frm_cancel.h"
#include "stockout/ui/frm_product_out.h"
#include "stockout/ui/frm_product_out_batch.h"

void RegisterStockOutWindows()
{
    // The name is a plain string, so renaming the class does not change it.
    RegisterWindow(QStringLiteral("FrmProductOut"), [](QWidget *owner) { return new FrmProductOut(owner); });
    RegisterWindow(QStringLiteral("FrmProductOutBatch"), [](QWidget *owner) { return new FrmProductOutBatch(owner); });
    RegisterWindow(QStringLiteral("FrmProductScrap"), [](QWidget *owner) { return new FrmProductScrap(owner); });
    RegisterWindow(QStringLiteral("FrmCancelIn"), [](QWidget *owner) { return new FrmCancelIn(owner); });
    RegisterWindow(QStringLiteral("FrmCancelOut"), [](QWidget *owner) { return new FrmCancelOut(owner); });
    RegisterWindow(QStringLiteral("FrmCancelScrap"), [](QWidget *owner) { return new FrmCancelScrap(owner); });
}
