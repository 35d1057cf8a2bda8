/*
 * Lets the user choose paper, orientation and margins for one printer and applies them on OK. Each
 * change of paper or orientation goes through paperChanged, which asks the platform for a matching
 * layout and hands it to showLayout to refill the controls. ChosenLayout turns the controls back
 * into a layout, and accept sets it for the printer, storing it as the printer's default only if
 * the box is ticked. Item i of the paper list is m_sizes[i], with the custom entry, if there is
 * one, right after them.
 */
#include "labels/ui/printer_preferences.h"

#include "core/texts.h"
#include "platform/dialogs.h"
#include "platform/printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

QDoubleSpinBox *millimetres(QWidget *parent, double max)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setDecimals(1);
    box->setRange(0, max);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

} // namespace

PrinterPreferences::PrinterPreferences(const QString &printer, QWidget *parent)
    : QDialog(parent), m_printer(printer), m_sizes(platform::PrinterPageSizes(printer))
{
    setObjectName(QStringLiteral("PrinterPreferences"));
    setWindowTitle(QStringLiteral("打印首选项 - ") + printer);

    auto *paperBox = new QGroupBox(QStringLiteral("纸张"), this);
    auto *paperForm = new QFormLayout(paperBox);
    m_paper = new QComboBox(paperBox);
    for (const QPageSize &size : m_sizes)
        m_paper->addItem(size.name());
    // Has to be added after the listed sizes: its index equals m_sizes.size(), which is how
    // showLayout and chosenSize recognise it.
    if (platform::PrinterTakesCustomSize(printer))
        m_paper->addItem(QStringLiteral("自定义"));
    m_width = millimetres(paperBox, 2000);
    m_height = millimetres(paperBox, 2000);
    m_width->setMinimum(5);
    m_height->setMinimum(5);
    paperForm->addRow(QStringLiteral("大小:"), m_paper);
    paperForm->addRow(QStringLiteral("宽度:"), m_width);
    paperForm->addRow(QStringLiteral("高度:"), m_height);

    auto *orientationBox = new QGroupBox(QStringLiteral("方向"), this);
    auto *orientationLayout = new QHBoxLayout(orientationBox);
    m_portrait = new QRadioButton(QStringLiteral("纵向"), orientationBox);
    m_landscape = new QRadioButton(QStringLiteral("横向"), orientationBox);
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);

    auto *marginBox = new QGroupBox(QStringLiteral("页边距"), this);
    auto *marginForm = new QFormLayout(marginBox);
    static const char *const sides[4] = {"左:", "上:", "右:", "下:"};
    for (int i = 0; i < 4; ++i) {
        m_margins[size_t(i)] = millimetres(marginBox, 500);
        marginForm->addRow(QString::fromUtf8(sides[i]), m_margins[size_t(i)]);
    }

    m_store = new QCheckBox(QStringLiteral("同时设为此打印机的默认设置"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    layout->addWidget(orientationBox);
    layout->addWidget(marginBox);
    layout->addWidget(m_store);
    layout->addWidget(buttons);

    // Shown before the signals are connected, so filling the controls does not set off
    // paperChanged.
    showLayout(platform::JobPageLayout(printer));

    connect(m_paper, &QComboBox::currentIndexChanged, this, &PrinterPreferences::paperChanged);
    connect(m_width, &QDoubleSpinBox::valueChanged, this, &PrinterPreferences::paperChanged);
    connect(m_height, &QDoubleSpinBox::valueChanged, this, &PrinterPreferences::paperChanged);
    // One connection covers both buttons: they exclude each other, so the portrait button toggles
    // whichever is clicked.
    connect(m_portrait, &QRadioButton::toggled, this, &PrinterPreferences::paperChanged);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrinterPreferences::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrinterPreferences::reject);
}

void PrinterPreferences::showLayout(const QPageLayout &layout)
{
    // paperChanged calls this method, so setting these controls unblocked would call it again from
    // within.
    const QSignalBlocker blockPaper(m_paper), blockWidth(m_width), blockHeight(m_height), blockTurn(m_portrait);
    int index = -1;
    for (int i = 0; i < m_sizes.size() && index < 0; ++i)
        if (m_sizes[i].isEquivalentTo(layout.pageSize()))
            index = i;
    // More items than sizes means the custom entry exists: with 5 sizes its index is 5. Without it
    // the index stays -1 and no paper is selected.
    if (index < 0 && m_paper->count() > m_sizes.size())
        index = int(m_sizes.size()); // a size of the user's own
    m_paper->setCurrentIndex(index);
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    m_width->setValue(mm.width());
    m_height->setValue(mm.height());
    // Width and height can be edited for the custom entry only; for a listed size they just show
    // its measures.
    const bool custom = index == m_sizes.size();
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
    (layout.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    const QMarginsF minimum = layout.minimumMargins();
    const QMarginsF margins = layout.margins();
    const double low[4] = {minimum.left(), minimum.top(), minimum.right(), minimum.bottom()};
    const double now[4] = {margins.left(), margins.top(), margins.right(), margins.bottom()};
    // Units other than millimetres are taken as points, 72 to the inch of 25.4 mm.
    const double toMm = layout.units() == QPageLayout::Millimeter ? 1.0 : 25.4 / 72.0;
    // A minimum of 12 points is 4.233 mm and becomes 4.3. The small amount taken off keeps a
    // floating-point trace such as 50.0000001 from turning 5.0 mm into 5.1.
    for (int i = 0; i < 4; ++i) {
        // Rounded up, so a margin shown is never below what the printer needs.
        m_margins[size_t(i)]->setMinimum(std::ceil(low[i] * toMm * 10 - 1e-6) / 10);
        // Set after the minimum, so the box raises a value that lies below it.
        m_margins[size_t(i)]->setValue(now[i] * toMm);
    }
}

QPageSize PrinterPreferences::chosenSize() const
{
    const int index = m_paper->currentIndex();
    if (index >= 0 && index < m_sizes.size())
        return m_sizes[index];
    // Reached for the custom entry and also when no paper is selected. ExactMatch keeps the typed
    // size from snapping to a standard one close to it.
    return QPageSize(QSizeF(m_width->value(), m_height->value()), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

QPageLayout::Orientation PrinterPreferences::chosenOrientation() const
{
    return m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The margins are refilled from the new layout as well, so margins typed before a change of paper
// or orientation are replaced.
void PrinterPreferences::paperChanged()
{
    showLayout(platform::PrinterLayoutFor(m_printer, chosenSize(), chosenOrientation()));
}

QPageLayout PrinterPreferences::ChosenLayout() const
{
    QPageLayout layout = platform::PrinterLayoutFor(m_printer, chosenSize(), chosenOrientation());
    // An invalid layout goes back untouched; accept() tests for it.
    if (!layout.isValid())
        return layout;
    const double toUnits = layout.units() == QPageLayout::Millimeter ? 1.0 : 72.0 / 25.4;
    // The boxes are in millimetres and in the order left, top, right, bottom, as QMarginsF takes
    // them. For a layout in points they are converted: 25.4 mm becomes 72.
    QMarginsF margins(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(), m_margins[3]->value());
    margins *= toUnits;
    // Boxes round to tenths; never below the printer's own edge.
    const QMarginsF minimum = layout.minimumMargins();
    // QPageLayout in its standard mode refuses margins below the minimum and keeps the old ones,
    // so each side is raised first.
    margins = QMarginsF(std::max(margins.left(), minimum.left()), std::max(margins.top(), minimum.top()),
                        std::max(margins.right(), minimum.right()), std::max(margins.bottom(), minimum.bottom()));
    layout.setMargins(margins);
    return layout;
}

void PrinterPreferences::accept()
{
    const QPageLayout layout = ChosenLayout();
    // Without a valid layout the user is told and the dialog closes as cancelled, with nothing
    // set.
    if (!layout.isValid()) {
        platform::msgBox(GetText(3819).arg(m_printer), platform::Icon::Warning);
        reject();
        return;
    }
    // Set before the default is stored, so a failure there leaves the choice in force and the
    // dialog still closes as accepted.
    platform::SetPrinterPageLayout(m_printer, layout);
    QString error;
    if (m_store->isChecked() && !platform::StorePrinterDefaults(m_printer, layout, &error))
        platform::msgBox(QStringLiteral("无法保存为打印机的默认设置，本次运行仍按所选设置打印。\n") + error,
                         platform::Icon::Warning);
    QDialog::accept();
}
