#pragma once
// The catalogue window tests' case: a stock database, the catalogue windows registered afresh and
// no rights or pick left from the case before. Every window is closed before the database goes.
#include "catalogue/ui/catalogue_windows.h"
#include "db/data_access.h"
#include "core/pick_result.h"
#include "core/rights.h"
#include "core/ui/window_registry.h"
#include "tests/support/stock_fixture.h"

class CatalogueWindowFixture : public StockFixture {
public:
    CatalogueWindowFixture()
    {
        ResetRights();
        ResetPickResult();
        ClearWindowRegistry();
        RegisterCatalogueWindows();
    }
    ~CatalogueWindowFixture()
    {
        ClearWindowRegistry();
        CloseAll();
    }
};
