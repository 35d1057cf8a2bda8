#include "movements/note_numbers.h"

#include "core/texts.h"
#include "db/data_access.h"

QString MovementTableName(MovementTable table)
{
    switch (table) {
    case MovementTable::In: return QStringLiteral("TB_PRODUCT_IN");
    case MovementTable::Out: return QStringLiteral("TB_PRODUCT_OUT");
    case MovementTable::Scrap: return QStringLiteral("TB_PRODUCT_SCRAP");
    }
    return {};
}

qint64 LargestNoteNumber(MovementTable table)
{
    // The range keeps the walk on the index; the pattern leaves out every text that is not 11 digits.
    const QString t = MovementTableName(table);
    const QString digits = QStringLiteral("[0-9]").repeated(11);
    Recordset &rs = OpenRecordset(QStringLiteral("SELECT TOP 1 SerialNumber FROM %1 WHERE SerialNumber >= '00000000000' "
                                                 "AND SerialNumber <= '99999999999' AND SerialNumber GLOB '%2' "
                                                 "ORDER BY SerialNumber DESC")
                                      .arg(t, digits));
    qint64 m = 0;
    if (rs.RecordCount() > 0)
        m = rs.Text(0).toLongLong();
    rs.Close();
    return m;
}

qint64 FirstNoteNumber(const QDate &startDate) { return startDate.toString(QStringLiteral("yyyyMMdd")).toLongLong() * 1000 + 1; }

QString NoteNumberText(qint64 number) { return QString::number(number); }

qint64 NoteNumberValue(const QString &field)
{
    // A leading zero is refused, since the number is stored as its plain digits and would lose it.
    const QString s = field.trimmed();
    if (s.isEmpty() || s.size() > 18 || s.front() == QLatin1Char('0'))
        return -1;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return s.toLongLong();
}

bool NoteNumberAccepted(MovementTable table, const QString &field)
{
    const qint64 value = NoteNumberValue(field);
    if (value < 0)
        return false;
    const QString digits = NoteNumberText(value);
    // A number of seven digits or fewer is the user's own (a scan has eight or more).
    if (digits.size() == 11 || digits.size() <= 7)
        return true;
    // A package code scanned into the field is numeric too: as a new note its lines would sit
    // where no list shows them, so only a note of the table is taken at another length.
    Recordset &rs = OpenRecordset(
        QStringLiteral("SELECT TOP 1 SerialNumber FROM %1 WHERE SerialNumber = ?").arg(MovementTableName(table)), {digits});
    const bool known = rs.RecordCount() > 0;
    rs.Close();
    return known;
}

QString NoteNumberRefusal(int labelText) { return GetText(7281).arg(GetText(labelText)); }

qint64 GetSN(MovementTable table, bool newDH, const QDate &startDate, qint64 fieldValue)
{
    const qint64 base = FirstNoteNumber(startDate);
    const qint64 m = LargestNoteNumber(table);
    if (m == 0)
        return newDH && fieldValue > 0 ? fieldValue + 1 : base;
    if (m < base)
        return base;
    return newDH ? m + 1 : m;
}

qint64 GetDialogSN(MovementTable table, bool newDH, const QDate &startDate)
{
    const qint64 base = FirstNoteNumber(startDate);
    const qint64 m = LargestNoteNumber(table);
    if (m < base)
        return base;
    return newDH ? m + 1 : m;
}
