#pragma once
// Grid columns on screen as wide as their widest cell text, so names, barcodes and amounts read
// whole. Only a column's few longest texts by a cheap guess are measured in the font, so a list of
// 100,000 rows costs one pass over its texts.
#include <QString>
#include <QStringView>

class QAbstractItemView;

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

} // namespace platform
