#pragma once
// ModSetGridShow: the fixed column widths and header titles of every list grid, by layout key.
#include "platform/flex_grid.h"

#include <QStringList>

// Applies the layout named key (compared exactly) to a grid already filled: widths and row-0
// titles only. An unknown key changes no width and no title. Always re-fixes the header row and
// leaves drawing on.
void SetGridShow(const QString &key, platform::FlexGrid &grid);

// Every layout key, in table order.
QStringList GridLayoutKeys();
