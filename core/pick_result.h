#pragma once
// The pick slots through which a list opened as a picker, or a pop-up menu, returns its choice.
// Nothing clears a slot: a reader presets what it is going to read.
#include <QString>

struct PickResultRecord {
    QString Unit;
    qint32 ManufacturerID = 0;
    QString Manufacturer;
    QString StorageCondition;
    QString Category;
    qint32 SupplierID = 0;
    QString Supplier;
    QString Location;
    QString Department;
    QString Handling;
    qint32 ProductID = 0;
};

PickResultRecord &PickResult();
// True only while a list window serves as a picker.
bool &PickMode();
void ResetPickResult();
