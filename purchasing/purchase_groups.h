#pragma once
// Purchase combinations: the reagent search of the combinations window, the item list's adding,
// removing and factors, and the save and delete of a combination with its items. QtCore only;
// FrmSetGroup is a thin window over these.
#include "platform/flex_grid.h"

#include <QString>

namespace purchasing {

// Item list columns: 0 ProductID ... 7 Discontinued, 8 POFactor.
inline constexpr int GroupItemCols = 9;
inline constexpr int GroupFactorCol = 8;
// The widest combination name TB_GROUP.[Group] takes.
inline constexpr int GroupNameWidth = 100;

// All reagents (under the display option) into the search result.
void ShowAllProducts(platform::FlexGrid &grid, bool hideDiscontinued);
// The name box: what a typed text did with the search result.
enum class Search { Nothing, All, Listed };
// One blank lists all (the caller empties the box); 8 or more characters that read as a number
// search barcodes only; any other text the code, then the name.
Search SearchByName(const QString &typed, platform::FlexGrid &grid, bool hideDiscontinued);
// The category box: the category containing the trimmed text (letter case as typed).
Search SearchByCategory(const QString &typed, platform::FlexGrid &grid, bool hideDiscontinued);

// The combinations list and a combination's items.
void ListGroups(platform::FlexGrid &grid);
void ShowGroupItems(platform::FlexGrid &items, qint32 groupId);

// Adds the search result's row to the item list; Duplicate when it holds that reagent.
enum class GroupAdd { Nothing, Added, Duplicate };
GroupAdd AddGroupItem(const platform::FlexGrid &products, int row, platform::FlexGrid &items);
// Every listed reagent: an empty item list takes a copy; otherwise each new reagent is inserted at
// its own row position and those already held are skipped. Returns the number skipped, -1 when
// nothing was listed.
int AddAllGroupItems(platform::FlexGrid &products, platform::FlexGrid &items);
// A factor answer: a number above 0 goes into the cell as typed; false changes nothing.
bool SetGroupFactor(platform::FlexGrid &items, int row, const QString &answer);
// Removes an item; the only one empties the list.
void RemoveGroupItem(platform::FlexGrid &items, int row);

struct GroupSave {
    enum Kind { Saved, EmptyName, NameTooLong, Gone };
    Kind kind = Saved;
    qint32 groupId = 0;
};
// Writes the combination (new in add mode, else groupId renamed and restamped) and its items in
// list order, in one writing transaction. Throws on a database failure (rolled back).
GroupSave SaveGroup(const QString &name, bool addMode, qint32 groupId, const platform::FlexGrid &items, qint32 userId);
// The combination and its items together.
void DeleteGroup(qint32 groupId);

} // namespace purchasing
