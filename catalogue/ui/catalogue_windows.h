#pragma once
// The catalogue's windows in the window table, and the list side of picking.
#include <QString>

class QWidget;

void RegisterCatalogueWindows();

// Opens a reference list modally as a picker for the caller; its double-click writes that list's
// pick slots. Returns when the list (or the last window its bar switched to) has closed.
void PickFromList(const QString &window, QWidget *owner);
