#pragma once
// One page of a report, composed the same way on the preview canvas and on a printer: title, page
// line with the page count, list total, page sum and date, the ruled table of the page's rows and
// the signature line of the report kind. Positions are twips.
#include "db/numbers.h"

#include <QFont>
#include <QImage>

class QPainter;
namespace platform {
class FlexGrid;
}

// Where a page is drawn: the painter already maps twips to its device, with (0, 0) the top left of
// the area it can draw on.
struct PageTarget {
    QPainter *painter = nullptr;
    int usableWidth = 0; // the table is centred in it
    int fullWidth = 0;   // the title is centred in it
};

// Draws page `page` (1-based) of the print copy with the preview state and the print request.
void ComposePage(const PageTarget &target, const platform::FlexGrid &copy, int page);

// The preview canvas of a page: CanvasWidth by PreviewState().CanvasHeight twips, 15 twips a pixel,
// window background behind black drawing.
inline constexpr int CanvasTwipsPerPixel = 15;
QImage RenderPageCanvas(const platform::FlexGrid &copy, int page);

// The printed pages' and stickers' font, the Song face, at a size in points.
QFont ReportFont(double points, bool bold);
// Sizes (twips) a printed cell or sticker line is made smaller to: on one line down to 7 points,
// then in two lines down to 6; what two lines cannot hold then is cut off.
inline constexpr int LegiblePixels = 140;
inline constexpr int MinFittedPixels = 120;

// The page sum: the money cells (the last printed column) of the page's rows, summed exactly.
Money PageSum(const platform::FlexGrid &copy, int page);
