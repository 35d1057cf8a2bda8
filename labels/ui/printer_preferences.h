#pragma once
// The preferences of a label printer: paper (the queue's sizes, or one of the user's own where the
// queue takes it), orientation and margins. Shown without blocking the window; what it accepts
// holds for the printer for the rest of the run, and becomes the printer's default for this user
// when that box is ticked.
#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

class PrinterPreferences : public QDialog {
    Q_OBJECT
public:
    PrinterPreferences(const QString &printer, QWidget *parent);

    QString Printer() const { return m_printer; }
    // The layout as the dialog now stands.
    QPageLayout ChosenLayout() const;

    QComboBox *Paper() const { return m_paper; }
    QDoubleSpinBox *PaperWidth() const { return m_width; }
    QDoubleSpinBox *PaperHeight() const { return m_height; }
    QRadioButton *Portrait() const { return m_portrait; }
    QRadioButton *Landscape() const { return m_landscape; }
    // Left, top, right, bottom, in millimetres.
    QDoubleSpinBox *Margin(int i) const { return m_margins[size_t(i)]; }
    QCheckBox *StoreAsDefault() const { return m_store; }

    void accept() override;

private:
    QPageSize chosenSize() const;
    QPageLayout::Orientation chosenOrientation() const;
    // The printer's margins for the chosen paper become the smallest the boxes take.
    void paperChanged();
    void showLayout(const QPageLayout &layout);

    QString m_printer;
    QList<QPageSize> m_sizes;
    QComboBox *m_paper = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    std::array<QDoubleSpinBox *, 4> m_margins{};
    QCheckBox *m_store = nullptr;
};
