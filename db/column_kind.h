#pragma once
// How a column's values are typed, taken from its declared type. Apart from the engine, so the
// dialect's translation can name the kinds without the engine.
namespace db {

enum class ColumnKind { Unknown, Long, Single, Double, Currency, YesNo, DateTime, Text };

} // namespace db
