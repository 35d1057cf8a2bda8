/*
 * Keeps the state the master-data windows share, and reads, checks and saves the laboratory's row
 * in TB_COMPANY. CheckCompany and SaveCompanyRow index the same field list, so the list, the label
 * numbers and the column names have to stay in step. CheckCompany writes nothing, and
 * SaveCompanyRow checks no values, so the check has to come first.
 */
#include "catalogue/master_data.h"

#include "catalogue/reference_lists.h"
#include "db/app_state.h"
#include "core/common.h"
#include "core/scanned_text.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "core/settings.h"
#include "core/texts.h"
#include "platform/dialogs.h"

#include <cmath>

bool &AddMode()
{
    // One flag for the whole program, true until first changed; callers set it by assigning to the
    // returned reference.
    static bool mode = true;
    return mode;
}

void SaveMasterDataPosition(double leftTwips, double topTwips)
{
    // Both are taken before either is stored.
    Options().FormLeft = qint32(std::nearbyint(float(leftTwips)));
    Options().FormTop = qint32(std::nearbyint(float(topTwips)));
    SaveSetting(QStringLiteral("FormLeft"), QString::number(Options().FormLeft));
    SaveSetting(QStringLiteral("FormTop"), QString::number(Options().FormTop));
}

db::ResultSet CompanyRows()
{
    Recordset &rs = OpenRecordset(QStringLiteral("SELECT * FROM TB_COMPANY"));
    // The rows are taken out before the recordset is closed, because they are still needed after
    // it.
    db::ResultSet rows = rs.Data();
    rs.Close();
    return rows;
}

int CheckCompany(const QStringList &fields, const QStringList &stored, const QList<platform::ScanSource> &from)
{
    if (fields.value(0).trimmed().isEmpty()) {
        WarnEmptyField(902);
        return NoField;
    }
    if (fields.value(1).trimmed().isEmpty()) {
        WarnEmptyField(905);
        return 1;
    }
    if (const QString why = ScanRefusal(StripTitleSpaces(GetText(905)), from.value(1), fields.value(1), stored.value(1));
        !why.isEmpty()) {
        platform::msgBox(why);
        return 1;
    }
    if (const int k = CheckContactScans(fields, stored, from); k >= 0)
        return k;
    const TooLong tooLong = FirstTooLong(QStringLiteral("TB_COMPANY"), fields);
    if (tooLong.index >= 0) {
        // Indexed by the field's position: a too long Address, fields[3], is reported with text
        // 5019.
        static const int labels[] = {902, 905, 5018, 5019, 5020, 5021, 5022, 5023, 5024, 5025, 5026};
        WarnTooLong(GetText(labels[tooLong.index]), tooLong.width);
        return tooLong.index == 0 ? NoField : tooLong.index;
    }
    return -1;
}

void SaveCompanyRow(qint32 companyId, const QStringList &fields)
{
    static const char *const columns[] = {"CompanyName", "PostCode", "Address", "WEBURL", "ContactName",
                                          "ContactTitle", "Email", "Phone", "Fax", "Mobile"};
    QStringList sets{QStringLiteral("PrintName=?")};
    QVariantList params{fields.value(0).trimmed(), fields.value(1).trimmed()};
    // Starts at 1 because CompanyName already stands in the statement; columns[1], PostCode, takes
    // fields[2], since fields[1] is PrintName.
    for (int i = 1; i < 10; ++i) {
        sets.append(QLatin1String(columns[i]) + QStringLiteral("=?"));
        params.append(fields.value(i + 1).trimmed());
    }
    params.append(companyId);
    const int changed = StockConnection().execute(
        QStringLiteral("UPDATE TB_COMPANY SET CompanyName=?,%1 WHERE CompanyID=?").arg(sets.join(QLatin1Char(','))),
        params);
    if (changed != 1)
        throw AppError(3021, GetText(7109));
    // Reached only after the row was changed, so a failed save leaves the old print name in use.
    AppState().PrintName = fields.value(1).trimmed();
}
