#pragma once
// Reads the EAN-13 symbols of a picture with libzbar.
#include <QImage>
#include <QStringList>

QStringList DecodeEan13(const QImage &image);
// Each page of a PDF rasterised with pdftoppm at dpi, decoded; empty when pdftoppm is missing.
QList<QStringList> DecodePdfPages(const QString &pdf, int dpi);
