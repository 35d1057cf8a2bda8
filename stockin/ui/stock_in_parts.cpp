#include "stockin/ui/stock_in_parts.h"

#include "core/common.h"
#include "core/dispatcher.h"
#include "core/settings.h"
#include "core/ui/frm_main.h"

void ChooseBarCodeKind(int index)
{
    Options().BarCodeKind = QString::number(index);
    try {
        SaveSetting(QStringLiteral("BarCodeKind"), Options().BarCodeKind);
    } catch (const std::exception &e) {
        ShowError(e);
    }
    if (auto *main = dynamic_cast<FrmMain *>(CurrentShellHost()))
        main->setBarCodeCaptions(Options().BarCodeKind);
}

bool ToggleShowInMore()
{
    Options().ShowInMore = !Options().ShowInMore;
    try {
        SaveSetting(QStringLiteral("ShowInMore"), Options().ShowInMore ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (const std::exception &e) {
        ShowError(e);
    }
    return Options().ShowInMore;
}
