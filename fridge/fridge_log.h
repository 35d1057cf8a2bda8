#pragma once
// The fridge log: fridges, the day record of twelve readings and the yearly lists. QtCore only;
// FrmSetFridge is a thin window over these.
#include "platform/scan_pace.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class Recordset;

namespace fridge {

inline constexpr int SlotCount = 12;

// ---- Fridges ----

// The fridge list as the dialog shows it: FridgeID (hidden), FridgeName.
QString FridgeListStatement();

enum class FridgeSave { Saved, EmptyLabel, LabelTooLong, LabelScanned };

// Adds a fridge (addMode) or renames fridgeId, storing the label without its outer spaces. A new
// fridge is numbered above every FridgeID of both the fridge and the readings table, so readings
// left by a fridge deleted long ago never pass to it. A new or changed label (storedLabel: the one
// the window loaded) that holds a scan is refused. Throws AppError on a database failure and when
// the renamed fridge's row is gone.
FridgeSave SaveFridge(bool addMode, qint32 fridgeId, const QString &label, const QString &storedLabel = QString(),
                      const platform::ScanSource &from = {});
// The number the last added fridge got (tests, the window's reselection).
qint32 LastAddedFridge();

// The longest label the fridge table takes.
int FridgeLabelWidth();

// Whether any reading refers to the fridge's number.
bool FridgeHasReadings(qint32 fridgeId);

enum class FridgeDelete { Deleted, HasReadings };

// Deletes the fridge's row; a fridge with readings is kept (its readings would otherwise pass to
// nobody, or to a later fridge under the same number).
FridgeDelete DeleteFridge(qint32 fridgeId);

// ---- Day record ----

// A slot text: "time|reading" from both parts trimmed; Null when either is empty.
QVariant SlotText(const QString &time, const QString &reading);

struct Reading {
    QString time;
    QString value;
};
// The time is the text before the first "|", the reading the text after the last. A text without
// "|" (not written by this program) is a reading without a time.
Reading ReadSlot(const QVariant &stored);

// The day panel's boxes, as typed.
struct DayRecord {
    QString temperatureUnit;
    QString humidityUnit;
    std::array<QString, SlotCount> times;
    std::array<QString, SlotCount> temperatures;
    std::array<QString, SlotCount> humidities;
    // Where each box's text was typed: the window's boxes (none for a day read back).
    struct Sources {
        platform::ScanSource temperatureUnit;
        platform::ScanSource humidityUnit;
        std::array<platform::ScanSource, SlotCount> times;
        std::array<platform::ScanSource, SlotCount> temperatures;
        std::array<platform::ScanSource, SlotCount> humidities;
    } from;
};

// The unit and twelve slots of each kind of the fridge's row of a day (parameters: the day, the
// fridge), the lowest TemperatureID first.
QString DayRecordStatement();

// The fridge's row of that day (the lowest TemperatureID where old duplicates exist); nullopt when
// there is none. A time stored with the humidity replaces the one stored with the temperature.
std::optional<DayRecord> LoadDayRecord(qint32 fridgeId, const QDate &day);

// Why a day cannot be saved; nothing is written then.
struct DayProblem {
    enum Kind { None, NoTemperatureUnit, NoHumidityUnit, BarInBox, TooLong, Scanned };
    enum Box { TemperatureUnitBox, HumidityUnitBox, TimeBox, TemperatureBox, HumidityBox };
    Kind kind = None;
    Box box = TemperatureUnitBox; // the box to put the focus on
    int row = 0;                  // 1 to 12 for a row's box
    int width = 0;                // the column's width for TooLong
    QString words = QString();    // why a Scanned value is refused, its box named
    explicit operator bool() const { return kind != None; }
};
// The message of a problem, from the text store.
QString ProblemText(const DayProblem &problem);

// stored: the day as the window loaded it, if it had one; a unit, time or reading that is a scan is
// refused unless it stands there unchanged.
DayProblem CheckDayRecord(const DayRecord &entry, const DayRecord *stored = nullptr);

// Writes the day in one writing transaction: the existing row (lowest TemperatureID) keeps its
// number, fridge, user and date and gets everything else anew; otherwise a row is added. Returns the
// problem when the entry is refused (nothing written); throws AppError on a database failure.
DayProblem SaveDayRecord(qint32 fridgeId, const QDate &day, qint32 userId, const DayRecord &entry,
                         const DayRecord *stored = nullptr);

// ---- Year lists ----

enum class ReadingKind { Temperature, Humidity };

// Every year in which any fridge has a reading, ascending (the year boxes).
QString YearsStatement();
// The statement of a year list (parameters: the year as a number, the fridge).
QString YearListStatement(ReadingKind kind, bool descending);
// The fridge's rows of the year, one per day, in the shared recordset for binding: TemperatureID,
// UserName, EnterDate, the unit and the twelve slots of the kind. Rows of deleted users list with an
// empty name.
Recordset &OpenYearList(ReadingKind kind, qint32 fridgeId, int year, bool descending);
// The grid layout key of a list.
QString YearListLayout(ReadingKind kind);
// The export title: the label as it stands, then the kind's title text.
QString ExportTitle(const QString &label, ReadingKind kind);

} // namespace fridge
