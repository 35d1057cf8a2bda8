#pragma once
// The statements of the two label windows: the base list of each scheme, the period and filter
// query, the note- and invoice-number look-ups and the six drop-down lists. Every value a user
// types enters a statement as a parameter.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace labels {

// BarCode: stickers carry the product's barcode; StoreCode: the package's store code.
enum class LabelKind { BarCode, StoreCode };

// The grid layout key and window name of a scheme.
QString LayoutKey(LabelKind kind);

// The list of non-cancelled stock-ins (13 columns); filterNoPrint also leaves out products marked
// "no barcode label". Ends in one blank so "AND …" conditions follow.
QString BaseQuery(LabelKind kind, bool filterNoPrint);
// Stock-in date ascending and newest record first within a day, or newest record first.
QString OrderClause(bool byDate);

struct LabelQuery {
    QString Sql;
    QVariantList Params;
};

// The texts of the four filter boxes as they stand.
struct LabelFilters {
    QString Supplier;
    QString Category;
    QString Product;
    QString Manufacturer;
};

// Base, date condition, the "contains" conditions of the non-empty boxes (supplier and category
// trimmed, product and manufacturer as typed), order.
LabelQuery PeriodQuery(const QString &base, const QString &periodCondition, const LabelFilters &filters,
                       const QString &order);

enum class NumberKind { SerialNumber, InvoiceNumber };
// Every record of one note or invoice, whatever the period and filters; nullopt for a blank text.
std::optional<LabelQuery> NumberLookup(const QString &base, NumberKind kind, const QString &text, const QString &order);

enum class LabelList { Product, Category, Manufacturer, Supplier, SerialNumber, InvoiceNumber };
// The statement that fills a drop-down list; the number lists reach back NumberListDays from the
// start-up date.
QString ListStatement(LabelList list, const QDate &startDate);
// The four filter lists start with a blank entry, the number lists do not.
bool ListHasBlank(LabelList list);

} // namespace labels
