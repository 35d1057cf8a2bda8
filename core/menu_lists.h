#pragma once
// What the category and recent-supplier pop-up menus list.
#include <QDate>
#include <QStringList>

QString CategoryMenuStatement();
// Suppliers with a stock-in not cancelled and dated after start − 365 days.
QString SupplierMenuStatement(const QDate &start);
// The captions, one per row; a Null shows as a blank item like an empty text. Failures go to the
// caller.
QStringList CategoryMenuItems();
QStringList SupplierMenuItems();
