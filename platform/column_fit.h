#pragma once
// Grid columns on screen as wide as their widest cell text, so names, barcodes and amounts read
// whole. Only a column's few longest texts by a cheap guess are measured in the font, so a list of
// 100,000 rows costs one pass over its texts.
#include <QString>
#include <QStringView>
#include <functional>

class QAbstractItemView;
class QObject;

namespace platform {

struct ColumnCandidates {
    static constexpr int Size = 6;
    int count = 0;
    int units[Size] = {};
    QString texts[Size];

    void offer(QStringView text);
    // Widens `pixels` to what the candidates need in the view's font and cell margins, then forgets
    // them; true when it grew.
    bool measure(const QAbstractItemView &view, int &pixels);
    void clear();
};

// Cells change one by one while a grid fills: `fit` runs once on the next turn of the event loop,
// however often it is asked for before then. `queued` is the owner's flag for it.
void FitOncePerTurn(QObject *owner, bool &queued, std::function<void()> fit);

} // namespace platform
