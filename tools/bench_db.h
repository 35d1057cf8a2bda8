#pragma once
// The benchmark laboratory: a keyed stock database of the current version holding years of a
// clinical laboratory's reagent stock, made from a fixed seed so that two runs give the same rows.
// Scale 1 is ten years (2017-2026), 3,000 reagents and about a million movement rows.
#include <QDate>
#include <QString>
#include <QtGlobal>

struct BenchDbOptions {
    double scale = 1.0;      // 0 < scale <= MaxBenchScale; below 1 also fewer years (at least one)
    quint64 seed = 20170101; // the same seed gives the same rows
};

inline constexpr double MaxBenchScale = 4.0; // beyond it a day's notes outgrow their 3-digit sequence

struct BenchDbCounts {
    QDate first, last; // the period of the movements
    qint64 products = 0, stockIn = 0, stockOut = 0, scrap = 0, inventory = 0;
    qint64 orders = 0, orderItems = 0, fridgeRows = 0;
};

// Writes a new file at path. Throws AppError when the file exists, the scale cannot be honoured or
// the engine fails; a failed run leaves no file behind.
BenchDbCounts MakeBenchDatabase(const QString &path, const QString &password, const BenchDbOptions &options = {});
