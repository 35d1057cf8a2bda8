#pragma once
// What the two stock-in windows share of their settings switches.

// The scheme switch: BarCodeKind becomes the index ("0" store codes, "1" barcodes) at once in the
// options and the settings, and the main window's label captions follow it.
void ChooseBarCodeKind(int index);
// The "more" toggle: ShowInMore inverted and saved; returns the new value.
bool ToggleShowInMore();
