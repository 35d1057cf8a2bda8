#pragma once
// The stock-out, batch, scrap and cancellation windows in the window table.
void RegisterStockOutWindows();
