#pragma once
// State shared by the master-data windows (the reference lists and the laboratory details): the
// add-mode flag, the one remembered window position, and the laboratory's details row.
#include "db/sql_engine.h"
#include "platform/scan_pace.h"

#include <QStringList>

// True while a master-data window's edit panel adds a new row.
bool &AddMode();

// Stores the outer top-left corner of the master-data window that closed, in twips, rounded to the
// nearest whole twip (halves to even), in Options and in the settings "FormLeft" and "FormTop".
void SaveMasterDataPosition(double leftTwips, double topTwips);

// TB_COMPANY, every row, columns in table order.
db::ResultSet CompanyRows();
// The checks of the laboratory details save: the laboratory's name (fields[0]) and the print
// name (fields[1]) must not be empty, no value longer than its column. -1 when the save may go
// on, else the index of the field (NoField for the name, which cannot be edited). stored: the
// fields as loaded; a changed print name or contact line that holds a scan typed into its field
// (from, indexed as the fields) is refused.
int CheckCompany(const QStringList &fields, const QStringList &stored = {}, const QList<platform::ScanSource> &from = {});
// Writes columns 1 to 11 of the row with that number (the row loaded), trimmed, and sets
// AppState.PrintName; throws when the row no longer exists.
void SaveCompanyRow(qint32 companyId, const QStringList &fields);
