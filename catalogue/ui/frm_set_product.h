#pragma once
// The reagent catalogue: the list with its search, category and discontinued filters, the edit
// panel with its type-ahead lookups and field buttons, save, delete, copy and export; and, opened
// from the stock-in window, its product picker.
#include "catalogue/product_catalogue.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TypeAheadList;
namespace platform {
class ListGrid;
}

// The window the product picker fills (the stock-in window).
class ProductPickTarget {
public:
    virtual ~ProductPickTarget() = default;
    // The picked reagent: number, name, unit and its last unit price (none when never booked in).
    virtual void ProductPicked(qint32 productId, const QString &name, const QString &unit,
                               const std::optional<double> &lastPrice) = 0;
};
// The target of the next pick; window bounds its life (a closed window is never filled).
void SetProductPickTarget(QObject *window, ProductPickTarget *target);

class FrmSetProduct : public QWidget {
    Q_OBJECT
public:
    explicit FrmSetProduct(QWidget *parent = nullptr);
    ~FrmSetProduct() override;

    void RefreshShow();
    void ShowProduct();
    void SaveProduct();
    void DeleteProduct();
    void Copy();
    void Export();

    platform::ListGrid *grid() const { return m_grid; }
    platform::ListGrid *exportGrid() const { return m_gridP; }
    platform::ListGrid *tipGrid() const { return m_tip; }
    TypeAheadList *typeAhead() const { return m_typeAhead; }
    QLineEdit *field(int k) const { return m_fields.value(k); }
    QCheckBox *noPrintBarcode() const { return m_noPrint; }
    QCheckBox *discontinued() const { return m_discontinued; }
    QPushButton *button(int k) const { return m_buttons.value(k); }
    QPushButton *fieldButton(int k) const { return m_fieldButtons.value(k); }
    QComboBox *search() const { return m_search; }
    QComboBox *category() const { return m_category; }
    QRadioButton *option(int k) const { return m_options.value(k); }
    QGroupBox *panel() const { return m_panel; }
    bool addMode() const { return m_addMode; }
    qint32 editProductId() const { return m_editProductId; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createFields(QGridLayout *form);
    void createButtons(QGridLayout *form);
    void createLookups();
    QGroupBox *createSearch();
    void layOutWindow(QGroupBox *searchFrame);
    void connectFields();
    void connectButtons();
    void onSearch(const QString &text);
    void onCategory(const QString &text);
    void onOption(int index);
    void onGridClick();
    void onGridDoubleClick();
    void onFieldButton(int index);
    void setAddMode();
    void emptyForNext(bool keepFocus);
    void updateEditedRow(const ProductEntry &entry);
    ProductEntry entry() const;

    platform::ListGrid *m_grid;
    platform::ListGrid *m_gridP;
    platform::ListGrid *m_tip;
    TypeAheadList *m_typeAhead;
    QGroupBox *m_panel;
    QList<QLineEdit *> m_fields;
    QComboBox *m_permit;
    QComboBox *m_methodology;
    QCheckBox *m_noPrint;
    QCheckBox *m_discontinued;
    QList<QPushButton *> m_buttons;
    QList<QPushButton *> m_fieldButtons;
    QComboBox *m_search;
    QComboBox *m_category;
    QList<QRadioButton *> m_options;
    QTimer *m_enableGrid;
    ProductQuery m_query;
    bool m_addMode = true;
    qint32 m_editProductId = 0;
    QStringList m_storedFields; // the edited reagent's fields as loaded
    bool m_firstShow = true;
};
