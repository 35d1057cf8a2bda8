#include "catalogue/ui/type_ahead.h"

#include "catalogue/reference_lists.h"
#include "core/common.h"
#include "core/pick_result.h"
#include "core/pinyin.h"
#include "core/scanned_text.h"
#include "core/texts.h"
#include "core/ui/widget_helpers.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"

#include <QLineEdit>

namespace {

// The pick slot of a list's number, for the lists whose entries are named by number.
qint32 *IdSlot(const ReferenceList &list)
{
    if (QLatin1String(list.table) == QLatin1String("TB_MANUFACTURER"))
        return &PickResult().ManufacturerID;
    if (QLatin1String(list.table) == QLatin1String("TB_SUPPLIER"))
        return &PickResult().SupplierID;
    return nullptr;
}

} // namespace

void TypeAheadList::addField(QLineEdit *field, const ReferenceList &list, QWidget *nextOnClick)
{
    LookupSource source;
    source.tag = QLatin1String(list.tipTag);
    source.layoutKey = QLatin1String(list.layoutKey);
    source.rows = [&list](const QString &text) -> std::optional<db::ResultSet> {
        return SearchReferenceRows(list, text);
    };
    source.take = [this, field, &list](int row) {
        field->setText(grid()->TextMatrix(row, 2));
        if (qint32 *slot = IdSlot(list))
            *slot = grid()->TextMatrix(row, 0).toInt();
    };
    source.whenEmpty = [this, &list](QLineEdit *f) { addEntry(f, list); };
    source.nextOnClick = nextOnClick;
    LookupList::addField(field, std::move(source));
}

void TypeAheadList::addEntry(QLineEdit *field, const ReferenceList &list)
{
    const QString name = field->text().trimmed();
    // A name that holds a scan is no name to add: refused in words before any question, the scan
    // left selected for the typing or the next scan to replace.
    if (const QString why = ScanRefusal(StripTitleSpaces(GetText(list.nameLabelText)), field, name); !why.isEmpty()) {
        platform::msgBox(why);
        RefocusEntry(field);
        return;
    }
    // A scan that lands here by mistake ends in Enter, and the next scan's Enter answers the
    // question: with Yes the default, the code became a new name (a department, a supplier, a unit)
    // and the next line was booked to it. So No is the default in every such field, and after No
    // the field keeps the focus with its text selected, where the next typing or scan replaces it
    // instead of moving on to a booking.
    if (!AskAddEntry(list.questionText1, name, list.questionText2, platform::Answer::No)) {
        if (list.emptyOnNo) {
            field->clear();
            emit fieldTaken(field);
        }
        RefocusEntry(field);
        return;
    }
    try {
        const TooLong tooLong = FirstTooLong(QLatin1String(list.table), {GetPinyinCode(name), name});
        if (tooLong.index >= 0) {
            WarnTooLong(GetText(list.nameLabelText), tooLong.width);
            return;
        }
        const qint32 id = AddNamedEntry(list, name, GetPinyinCode(name));
        if (qint32 *slot = IdSlot(list))
            *slot = id;
    } catch (const AppError &e) {
        ShowError(e);
    }
}
