/*
 * Runs the product catalogue: a panel to add, edit, copy or delete a product, and a grid listing
 * the products that match m_query. The search box, category box, option buttons and RefreshShow
 * each set m_query and then call ShowProduct. A click on a row loads it into the panel, keeps its
 * number and texts, and clears m_addMode, which SaveProduct reads to choose between adding and
 * updating. The manufacturer's number has no field and travels through the shared PickResult().
 * While PickMode() is on, a double-click hands the product to the target set by
 * SetProductPickTarget and closes the window.
 */
#include "catalogue/ui/frm_set_product.h"

#include "core/pinyin.h"
#include "catalogue/reference_lists.h"
#include "catalogue/ui/catalogue_windows.h"
#include "catalogue/ui/master_data_dialog.h"
#include "catalogue/ui/type_ahead.h"
#include "db/app_state.h"
#include "core/common.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "core/help.h"
#include "core/scanned_text.h"
#include "core/pick_result.h"
#include "db/sql_engine.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/ui/look.h"
#include "core/ui/widget_helpers.h"
#include "core/user_state.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"
#include "core/grid_layouts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Turns null by itself when the window is destroyed. g_target is a plain pointer that cannot do
// so, which is why a pick tests both before calling it.
QPointer<QObject> g_targetWindow;
ProductPickTarget *g_target = nullptr;

// Field index, label text, list column.
struct FieldInfo {
    int field;
    int label;
    // Only draws the red star; whether an entry is refused is decided by CheckProduct when saving.
    bool required;
};
// The position in the array is the row on the form: unit (field 4) is in row 4, manufacturer (5)
// in row 5, category (8) in row 6 and storage condition (7) in row 7. The "..." buttons are placed
// by these rows.
const FieldInfo kLeft[] = {{2, 6003, true}, {0, 6001, true}, {1, 6002, false}, {3, 6004, true},
                           {4, 6005, true}, {5, 6006, true}, {8, 6010, true},  {7, 6008, false}};
const FieldInfo kRight[] = {{6, 6007, false},  {9, 6009, false},  {10, 6011, false}, {11, 6012, false},
                            {12, 6015, false}, {13, 6016, false}, {14, 6017, false}};
// List column of each field.
const int kColumnOfField[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

} // namespace

void SetProductPickTarget(QObject *window, ProductPickTarget *target)
{
    g_targetWindow = window;
    g_target = target;
}

FrmSetProduct::FrmSetProduct(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmSetProduct"));
    setWindowTitle(GetText(1001));
    QFont song(QStringLiteral("宋体"));
    song.setPointSizeF(10.5);
    setFont(song);

    m_panel = new QGroupBox(GetText(1013), this);
    m_panel->setObjectName(QStringLiteral("FamSet"));
    auto *form = new QGridLayout(m_panel);
    // The order counts: createLookups needs the fields and makes m_tip, layOutWindow places m_tip
    // and button 5 and makes the grids, and the connect steps use all of these.
    createFields(form);
    createButtons(form);
    createLookups();
    QGroupBox *searchFrame = createSearch();
    layOutWindow(searchFrame);
    connectFields();
    connectButtons();
    // Down the left column, down the right one, the two boxes, then 保存.
    ChainTabOrder({m_fields[2], m_fields[0], m_fields[1], m_fields[3], m_fields[4], m_fields[5], m_fields[8], m_fields[7],
                   m_permit, m_fields[9], m_fields[10], m_fields[11], m_fields[12], m_methodology, m_fields[14], m_noPrint,
                   m_discontinued, m_buttons[1]});
    setAddMode();
}

void FrmSetProduct::createFields(QGridLayout *form)
{
    // Fields are created in form order but stored by index, so the slots must exist first. kLeft,
    // kRight and the two combos together fill every slot, and connectFields relies on that because
    // it uses each entry without a null test.
    for (int k = 0; k < ProductFieldCount; ++k)
        m_fields.append(nullptr);
    m_permit = new LazyCombo(
        QStringLiteral("SELECT DISTINCT WarrantNumber FROM TB_PRODUCT WHERE Discontinued=False ORDER BY WarrantNumber"), m_panel);
    m_methodology = new LazyCombo(QStringLiteral("SELECT DISTINCT Methodology FROM TB_PRODUCT ORDER BY Methodology"), m_panel);
    // The combos' own line edits stand in the list, so loading, checking and saving treat fields 6
    // and 13 like the others. addRow therefore places the combo and creates no line edit for them.
    m_fields[6] = m_permit->lineEdit();
    m_fields[13] = m_methodology->lineEdit();
    auto addRow = [&](const FieldInfo &info, int row, int col) {
        auto *label = new QLabel(GetText(info.label) + QStringLiteral(":"), m_panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(label, row, col);
        QWidget *w;
        if (info.field == 6)
            w = m_permit;
        else if (info.field == 13)
            w = m_methodology;
        else {
            m_fields[info.field] = new QLineEdit(m_panel);
            w = m_fields[info.field];
        }
        w->setObjectName(QStringLiteral("CmbField%1").arg(info.field));
        form->addWidget(w, row, col + 1);
        auto *mark = new QLabel(info.required ? QStringLiteral("*") : QString(), m_panel);
        mark->setStyleSheet(QStringLiteral("color: red"));
        form->addWidget(mark, row, col + 2);
    };
    for (int i = 0; i < 8; ++i)
        addRow(kLeft[i], i, 0);
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QStringLiteral("..."), m_panel);
        b->setObjectName(QStringLiteral("CmdAdd%1").arg(i));
        b->setFixedWidth(Twips(330));
        // Clicking the button leaves the focus in the field where the user was typing.
        b->setFocusPolicy(Qt::NoFocus);
        // Puts buttons 0 to 3 in rows 4 to 7. The last two then change places below: adding a
        // widget to the layout again takes it out of its earlier cell.
        form->addWidget(b, 4 + i, 3);
        connect(b, &QPushButton::clicked, this, [this, i] { onFieldButton(i); });
        m_fieldButtons.append(b);
    }
    // Unit, manufacturer, category, storage condition rows carry buttons 0, 1, 3, 2.
    form->addWidget(m_fieldButtons[3], 6, 3);
    form->addWidget(m_fieldButtons[2], 7, 3);
    for (int i = 0; i < 7; ++i)
        addRow(kRight[i], i, 4);
    m_noPrint = new QCheckBox(GetText(6014), m_panel);
    m_discontinued = new QCheckBox(GetText(6013), m_panel);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_noPrint);
    checks->addWidget(m_discontinued);
    form->addLayout(checks, 7, 5, 1, 2);
}

void FrmSetProduct::createButtons(QGridLayout *form)
{
    auto *buttonRow = new QHBoxLayout;
    auto *help = new QPushButton(GetText(5012), m_panel);
    help->setObjectName(QStringLiteral("CmdHelp"));
    help->setFixedWidth(Twips(285) + 6);
    buttonRow->addWidget(help);
    connect(help, &QPushButton::clicked, this,
            [] { ShowHelp(AppState().HelpFile + QStringLiteral("::/jichushujushezhi.html#210")); });
    // The index fixes the role used in the rest of the class: 0 new, 1 save, 2 delete, 3 close, 4
    // copy, 5 export.
    const int captions[] = {5008, 5009, 5010, 5011, 5027, 5017};
    for (int i = 0; i < 6; ++i) {
        auto *b = new QPushButton(GetText(captions[i]), this);
        b->setObjectName(QStringLiteral("CmdSet%1").arg(i));
        b->setStyleSheet(QStringLiteral("background-color: #e0e0e0"));
        m_buttons.append(b);
    }
    // Display order, not index order. Button 5 is left out because layOutWindow puts it beside the
    // search frame.
    for (int i : {2, 3, 4, 0, 1})
        buttonRow->addWidget(m_buttons[i]);
    form->addLayout(buttonRow, 8, 0, 1, 7);
}

void FrmSetProduct::createLookups()
{
    m_tip = new platform::ListGrid(this);
    m_tip->setObjectName(QStringLiteral("GridTip"));
    m_typeAhead = new TypeAheadList(m_tip, this);
    // The result of FindReferenceList is dereferenced at once, so these names must be ones it
    // knows. onFieldButton uses the same four names for the same fields; keep the two in step.
    m_typeAhead->addField(m_fields[4], *FindReferenceList(QStringLiteral("FrmSetUnit")), m_fields[5]);
    m_typeAhead->addField(m_fields[5], *FindReferenceList(QStringLiteral("FrmSetManufacturer")), m_fields[6]);
    m_typeAhead->addField(m_fields[7], *FindReferenceList(QStringLiteral("FrmSetStorageCondition")), m_fields[8]);
    m_typeAhead->addField(m_fields[8], *FindReferenceList(QStringLiteral("FrmSetCategory")), m_fields[9]);
}

QGroupBox *FrmSetProduct::createSearch()
{
    auto *searchFrame = new QGroupBox(GetText(1018), this);
    searchFrame->setObjectName(QStringLiteral("FamQ"));
    auto *searchRow = new QHBoxLayout(searchFrame);
    m_search = new LazyCombo(QStringLiteral("SELECT DISTINCT ProductName FROM TB_PRODUCT ORDER BY ProductName"), searchFrame);
    m_search->setObjectName(QStringLiteral("CmbQ"));
    m_category = new LazyCombo(QStringLiteral("SELECT Category FROM TB_CATEGORY ORDER BY Category"), searchFrame);
    m_category->setObjectName(QStringLiteral("CmbCategory"));
    searchRow->addWidget(new QLabel(GetText(6003) + QStringLiteral(":"), searchFrame));
    searchRow->addWidget(m_search, 2);
    searchRow->addWidget(new QLabel(GetText(6010) + QStringLiteral(":"), searchFrame));
    searchRow->addWidget(m_category, 1);
    for (int i = 0; i < 2; ++i) {
        auto *o = new QRadioButton(GetText(1019 + i), searchFrame);
        o->setObjectName(QStringLiteral("OptShow%1").arg(i));
        searchRow->addWidget(o);
        // clicked fires for the user's clicks but not for setChecked, so showEvent has to call
        // onOption itself. The index doubles as the ShowDiscontinued value.
        connect(o, &QRadioButton::clicked, this, [this, i] { onOption(i); });
        m_options.append(o);
    }
    searchRow->addStretch();
    return searchFrame;
}

void FrmSetProduct::layOutWindow(QGroupBox *searchFrame)
{
    m_grid = new platform::ListGrid(this);
    m_grid->setObjectName(QStringLiteral("GridShow"));
    m_gridP = new platform::ListGrid(this);
    m_gridP->setObjectName(QStringLiteral("GridP"));
    // Never shown or laid out: it holds the second form of the listing, which Export writes out.
    m_gridP->hide();

    auto *top = new QHBoxLayout;
    top->addWidget(m_panel, 0);
    top->addWidget(m_tip, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(searchFrame, 1);
    middle->addWidget(m_buttons[5]);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(middle);
    main->addWidget(m_grid, 1);
}

void FrmSetProduct::connectFields()
{
    for (QLineEdit *e : m_fields) {
        MarkEntryField(e);
        // A field getting the focus clears the type-ahead list.
        connect(qApp, &QApplication::focusChanged, e, [this, e](QWidget *, QWidget *now) {
            // The focus may be reported for the line edit itself, for a widget that passes its
            // focus on to it, or for the combo box that contains it; all three count as entering
            // the field.
            if (now == e || (now && now->focusProxy() == e) || (now && e->parentWidget() == now && qobject_cast<QComboBox *>(now)))
                m_typeAhead->Reset();
        });
        // Delete and Copy are offered only for a product exactly as loaded from the grid. Any
        // change to a field disables both until a row is clicked again.
        connect(e, &QLineEdit::textChanged, this, [this] {
            m_buttons[2]->setEnabled(false);
            m_buttons[4]->setEnabled(false);
        });
    }
    for (QCheckBox *c : {m_noPrint, m_discontinued})
        c->installEventFilter(new EnterAsTab(c));
    // Any change of name rewrites the code in field 0. Code that fills both must therefore set the
    // name first and the code after it.
    connect(m_fields[2], &QLineEdit::textChanged, this, [this](const QString &name) { m_fields[0]->setText(GetPinyinCode(name)); });
}

void FrmSetProduct::connectButtons()
{
    connect(m_search, &QComboBox::editTextChanged, this, &FrmSetProduct::onSearch);
    // Choosing the entry that is already in the box changes no text, so editTextChanged alone
    // would not repeat the search.
    connect(m_search, &QComboBox::textActivated, this, &FrmSetProduct::onSearch);
    connect(m_category, &QComboBox::editTextChanged, this, &FrmSetProduct::onCategory);
    connect(m_category, &QComboBox::textActivated, this, &FrmSetProduct::onCategory);
    connect(m_grid, &platform::ListGrid::Click, this, &FrmSetProduct::onGridClick);
    connect(m_grid, &platform::ListGrid::DblClick, this, &FrmSetProduct::onGridDoubleClick);

    connect(m_buttons[0], &QPushButton::clicked, this, [this] {
        RefreshShow();
        m_fields[2]->setFocus();
    });
    connect(m_buttons[1], &QPushButton::clicked, this, &FrmSetProduct::SaveProduct);
    connect(m_buttons[2], &QPushButton::clicked, this, &FrmSetProduct::DeleteProduct);
    connect(m_buttons[3], &QPushButton::clicked, this, [this] { CloseStockWindow(this); });
    connect(m_buttons[4], &QPushButton::clicked, this, &FrmSetProduct::Copy);
    connect(m_buttons[5], &QPushButton::clicked, this, &FrmSetProduct::Export);
    // Connected after the actions, so the type-ahead list is reset once they have run. Button 3 is
    // left out as it closes the window.
    for (int i : {0, 1, 2, 4, 5})
        connect(m_buttons[i], &QPushButton::clicked, m_typeAhead, &TypeAheadList::Reset);

    // onFieldButton disables the grid and starts this timer when the picker returns. For 800 ms
    // more, clicks cannot reach the grid and load another row over the fields.
    m_enableGrid = new QTimer(this);
    m_enableGrid->setSingleShot(true);
    m_enableGrid->setInterval(800);
    connect(m_enableGrid, &QTimer::timeout, this, [this] { m_grid->setEnabled(true); });
}

FrmSetProduct::~FrmSetProduct()
{
    // However the catalogue goes, it no longer picks.
    PickMode() = false;
}

void FrmSetProduct::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can get several show events; listing again on a later one would throw away what is
    // in the panel.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    // The first listing after the window has appeared.
    QTimer::singleShot(1, this, [this] {
        // Any stored value other than 1 counts as 0, which keeps the index within the two option
        // buttons.
        const int shown = Options().ShowDiscontinued == 1 ? 1 : 0;
        m_options[shown]->setChecked(true);
        onOption(shown);
        // The window opens ready for a new reagent's name.
        m_fields[2]->setFocus();
    });
}

void FrmSetProduct::closeEvent(QCloseEvent *event)
{
    PickMode() = false;
    QWidget::closeEvent(event);
}

void FrmSetProduct::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        CloseStockWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Changes the mode and leaves the field texts alone, which Copy depends on. m_editProductId and
// m_storedFields also keep their old values and count only while m_addMode is false.
void FrmSetProduct::setAddMode()
{
    m_addMode = true;
    m_panel->setTitle(GetText(1013));
    for (QWidget *w : std::initializer_list<QWidget *>{m_panel, m_noPrint, m_discontinued})
        SetPanelColour(w, false);
    m_buttons[2]->setEnabled(false);
    m_buttons[4]->setEnabled(false);
}

// Makes the panel ready for another product but leaves fields 3, 4, 5, 7 and 8 as they are, so a
// series of similar products needs less typing. PickResult().ManufacturerID is left too, and so
// still belongs to the manufacturer name kept in field 5.
void FrmSetProduct::emptyForNext(bool keepFocus)
{
    // The name goes first because clearing it writes field 0 again; the code is cleared after
    // that.
    for (int k : {2, 0, 1, 9, 10, 11, 12})
        m_fields[k]->clear();
    for (int k : {6, 13, 14})
        m_fields[k]->clear();
    m_noPrint->setChecked(false);
    m_discontinued->setChecked(false);
    {
        // Without the blockers, emptying the boxes could run a search and replace m_query. After a
        // saved edit the grid is meant to keep its rows.
        const QSignalBlocker a(m_search), b(m_category);
        m_search->clear();
        m_search->clearEditText();
        m_category->setEditText(QString());
    }
    setAddMode();
    if (!keepFocus)
        m_fields[2]->setFocus();
}

// Drops any search or category and lists everything the ShowDiscontinued option allows. The focus
// is not moved, so callers that want it in the name field set it themselves.
void FrmSetProduct::RefreshShow()
{
    emptyForNext(true);
    m_query = ProductQuery{ProductFilter::All, {}, Options().ShowDiscontinued == 1};
    ShowProduct();
}

void FrmSetProduct::ShowProduct()
{
    try {
        BindGrid(*m_grid, ListProducts(m_query));
        if (m_grid->Cols() > 5 && m_grid->Rows() > 1) {
            m_grid->SetRedraw(false);
            // The grid shows these words in place of the stored value, and onGridClick and
            // onGridDoubleClick compare the cells with text 1564 to read the flags back. A change
            // here must be made there too.
            const QString yes = GetText(1564), no = GetText(1565);
            for (int r = 1; r < m_grid->Rows(); ++r)
                for (int c : {17, 18})
                    m_grid->SetTextMatrix(r, c, m_grid->TextMatrix(r, c) == QLatin1String("True") ? yes : no);
            m_grid->SetRedraw(true);
        }
        SetGridShow(QStringLiteral("FrmSetProduct_ShowProduct"), *m_grid);
        // The hidden grid follows the same query, so an export matches the rows just listed.
        BindGrid(*m_gridP, ListProducts(m_query, true));
        SetGridShow(QStringLiteral("FrmSetProduct_ShowProductP"), *m_gridP);
    } catch (const AppError &e) {
        ShowError(e);
    }
}

void FrmSetProduct::onSearch(const QString &text)
{
    // No query means the text calls for no new search, and the list stays as it is.
    const std::optional<ProductQuery> q = SearchQuery(text, Options().ShowDiscontinued == 1);
    if (!q)
        return;
    if (q->filter == ProductFilter::All) {
        // Showing everything also empties the box; blocked, because the change would call onSearch
        // again.
        const QSignalBlocker block(m_search);
        m_search->setEditText(QString());
    }
    m_query = *q;
    try {
        // Text taken for a code that no product has is searched for as a name instead.
        if (m_query.filter == ProductFilter::Code && !AnyProduct(m_query))
            m_query.filter = ProductFilter::Name;
    } catch (const AppError &e) {
        ShowError(e);
        return;
    }
    ShowProduct();
}

void FrmSetProduct::onCategory(const QString &text)
{
    // An emptied box keeps the current list. A single space is the entry that asks for all
    // categories, and it is then removed from the box.
    if (text.isEmpty())
        return;
    if (text == QLatin1String(" ")) {
        const QSignalBlocker block(m_category);
        m_category->setEditText(QString());
        m_query = ProductQuery{ProductFilter::All, {}, Options().ShowDiscontinued == 1};
    } else {
        m_query = ProductQuery{ProductFilter::Category, text.trimmed(), Options().ShowDiscontinued == 1};
    }
    ShowProduct();
}

void FrmSetProduct::onOption(int index)
{
    // Kept in memory for the queries and in the settings for the next start. The RefreshShow that
    // follows also ends any edit in progress.
    Options().ShowDiscontinued = qint16(index);
    SaveSetting(QStringLiteral("ShowDiscontinued"), QString::number(index));
    RefreshShow();
}

void FrmSetProduct::onGridClick()
{
    // Only a click on a data row edits it: the header and the space below the rows keep add mode
    // and what was typed.
    if (m_grid->Cols() < 2 || m_grid->Rows() < 2 || m_grid->Row() < 1 || m_grid->MouseRow() < 1)
        return;
    const int r = m_grid->Row();
    m_editProductId = m_grid->TextMatrix(r, 0).toInt();
    // The name first, as it writes a generated code into field 0 that the loop below replaces with
    // the stored one.
    m_fields[2]->setText(m_grid->TextMatrix(r, 3));
    for (int k : {0, 1, 3, 4})
        m_fields[k]->setText(m_grid->TextMatrix(r, kColumnOfField[k]));
    // Column 6 holds the manufacturer's number and belongs to no field, so from field 5 on the
    // columns are two ahead: field 5 reads column 7. The number waits in PickResult() until
    // entry() collects it.
    PickResult().ManufacturerID = m_grid->TextMatrix(r, 6).toInt();
    for (int k = 5; k < ProductFieldCount; ++k)
        m_fields[k]->setText(m_grid->TextMatrix(r, kColumnOfField[k]));
    m_noPrint->setChecked(m_grid->TextMatrix(r, 17) == GetText(1564));
    m_discontinued->setChecked(m_grid->TextMatrix(r, 18) == GetText(1564));
    // Copied from the fields after all are set, so these are the texts as the widgets hold them;
    // entry() passes them on as the stored values to compare with.
    m_storedFields.clear();
    for (QLineEdit *f : m_fields)
        m_storedFields.append(f->text());
    m_addMode = false;
    m_panel->setTitle(GetText(1014));
    for (QWidget *w : std::initializer_list<QWidget *>{m_panel, m_noPrint, m_discontinued})
        SetPanelColour(w, true);
    // Must come after the fields are filled, since each changed text disables both buttons.
    m_buttons[2]->setEnabled(true);
    m_buttons[4]->setEnabled(true);
}

void FrmSetProduct::onGridDoubleClick()
{
    // A double-click on a column title sorts, as everywhere else, even while the catalogue picks:
    // picking the current row there would send the stock-in window a reagent the pointer was not on,
    // to someone who only meant to sort the list to find one.
    if (m_grid->Cols() <= 3 || m_grid->Rows() < 2 || !PickMode() || m_grid->MouseRow() == 0) {
        SortByHeader(*m_grid);
        return;
    }
    const int r = m_grid->Row();
    if (r < 1)
        return;
    const QString name = m_grid->TextMatrix(r, 3);
    // A discontinued product is refused with a message. PickMode() stays on, so the user can go on
    // to pick another.
    if (m_grid->TextMatrix(r, 18) == GetText(1564)) {
        platform::msgBox(QStringLiteral("“") + name + GetText(1016), platform::Icon::Warning);
        return;
    }
    const qint32 id = m_grid->TextMatrix(r, 0).toInt();
    PickResult().ProductID = id;
    try {
        const std::optional<double> price = LastUnitPrice(id);
        // The stock-in window may have closed meanwhile: then there is nothing to fill.
        if (g_targetWindow && g_target)
            g_target->ProductPicked(id, name, m_grid->TextMatrix(r, 5), price);
    } catch (const AppError &e) {
        ShowError(e);
        return;
    }
    // Reached only after a pick without an error; when reading the price or filling the target
    // fails, picking stays on and the window stays open.
    PickMode() = false;
    CloseStockWindow(this);
}

void FrmSetProduct::onFieldButton(int index)
{
    // The two arrays run in parallel by button index: button 2 opens the storage conditions for
    // field 7, button 3 the categories for field 8.
    static const char *const lists[] = {"FrmSetUnit", "FrmSetManufacturer", "FrmSetStorageCondition", "FrmSetCategory"};
    static const int fields[] = {4, 5, 7, 8};
    QLineEdit *field = m_fields[fields[index]];
    // Stays disabled while the picker is open and until m_enableGrid fires.
    m_grid->setEnabled(false);
    PickFromList(QLatin1String(lists[index]), field, field, window());
    m_typeAhead->Reset();
    m_enableGrid->start();
}

// Collects the panel for checking and writing. Texts and their source widgets are appended
// together, so from[k] is the widget of fields[k]. The manufacturer's number comes from
// PickResult(), not from the text in field 5. In add mode stored stays empty, as there is no
// loaded row to compare with.
ProductEntry FrmSetProduct::entry() const
{
    ProductEntry e;
    for (QLineEdit *f : m_fields) {
        e.fields.append(f->text());
        e.from.append(f);
    }
    e.manufacturerId = PickResult().ManufacturerID;
    e.noPrintBarcode = m_noPrint->isChecked();
    e.discontinued = m_discontinued->isChecked();
    if (!m_addMode)
        e.stored = m_storedFields;
    return e;
}

void FrmSetProduct::SaveProduct()
{
    ProductEntry e = entry();
    // The checks may change the entry, so from here on e, not the widgets, is what gets written.
    const int refused = CheckProduct(e, m_addMode, m_editProductId);
    // Fields the checks emptied show empty.
    for (int k : {9, 10, 11})
        if (e.fields[k] != m_fields[k]->text())
            m_fields[k]->setText(e.fields[k]);
    // -1 means accepted. Another negative value also stops the save but names no field to go to.
    if (refused != -1) {
        if (refused >= 0)
            m_fields[refused]->setFocus();
        // A scan refused in a text or list field is selected for the typing to replace.
        if (QList<int>{2, 3, 4, 5, 7, 8, 13}.contains(refused)
            && ReadsAsScan(e.from.value(refused), e.fields[refused], e.stored.value(refused)))
            m_fields[refused]->selectAll();
        return;
    }
    // The checks may have settled on another number; writing it back keeps the shared value in
    // line with the product being saved.
    PickResult().ManufacturerID = e.manufacturerId;
    try {
        WriteProduct(e, m_addMode, m_editProductId, CurrentUser().UserID);
    } catch (const AppError &err) {
        ShowError(err);
        return;
    }
    // A new product needs a fresh listing to appear. An edited one has its row changed in place
    // instead, so the visible list keeps its order and its search.
    if (m_addMode) {
        RefreshShow();
        return;
    }
    try {
        updateEditedRow(e);
        BindGrid(*m_gridP, ListProducts(ProductQuery{ProductFilter::All, {}, Options().ShowDiscontinued == 1}, true));
        SetGridShow(QStringLiteral("FrmSetProduct_ShowProductP"), *m_gridP);
    } catch (const std::exception &err) {
        // The row is stored; the panel stays in edit mode with what was typed, so the user sees
        // which reagent was saved.
        ShowError(err);
        return;
    }
    emptyForNext(false);
}

void FrmSetProduct::updateEditedRow(const ProductEntry &e)
{
    // The row of the edited reagent, wherever a sort or search has put it.
    int r = -1;
    for (int i = 1; i < m_grid->Rows(); ++i)
        if (m_grid->TextMatrix(i, 0).toInt() == m_editProductId) {
            r = i;
            break;
        }
    // The product may not be among the listed rows; then there is no row to change.
    if (r < 0)
        return;
    const QStringList &f = e.fields;
    // One text for each grid column, in column order. Fields 0 to 4 go to columns 1 to 5, the
    // manufacturer's number to 6, and fields 5 to 14 to columns 7 to 16; then come the two flags,
    // the edit time and the user, ending at column 20.
    const QString cells[] = {
        QString::number(m_editProductId), f[0].trimmed(), f[1].trimmed(), f[2].trimmed(), f[3].trimmed(), f[4].trimmed(),
        QString::number(e.manufacturerId), f[5].trimmed(), f[6].trimmed(), f[7].trimmed(), f[8].trimmed(),
        WholeNumberCell(f[9]), f[10].trimmed(), f[11].trimmed(), f[12].trimmed(), f[13].trimmed(), f[14].trimmed(),
        GetText(e.noPrintBarcode ? 1564 : 1565), GetText(e.discontinued ? 1564 : 1565),
        // The general date form, as the listed rows show their edit time.
        db::DisplayText(QVariant(platform::now())), CurrentUser().UserName};
    // Starts at 1 because column 0, the product's number, does not change; 21 is the number of
    // texts above.
    for (int c = 1; c < 21 && c < m_grid->Cols(); ++c)
        m_grid->SetTextMatrix(r, c, cells[c]);
}

// Works on the product last loaded from the grid. The free function of the same name does the
// deleting, and its leading :: is needed because inside the class the plain name means this
// method.
void FrmSetProduct::DeleteProduct()
{
    try {
        if (!ConfirmProductDelete(m_editProductId))
            return;
        ::DeleteProduct(m_editProductId);
    } catch (const AppError &e) {
        ShowError(e);
        return;
    }
    RefreshShow();
    m_fields[2]->setFocus();
}

// Starts a new product from the loaded one. Fields 12 and 14 and the two boxes are not carried
// over, the rest stays, and so does the manufacturer's number in PickResult(). The loaded row
// itself is untouched: add mode makes the next save create a product.
void FrmSetProduct::Copy()
{
    m_fields[12]->clear();
    m_fields[14]->clear();
    m_noPrint->setChecked(false);
    m_discontinued->setChecked(false);
    // Puts a text in front of the name, so the copy can be told from its source; the change also
    // generates a new code.
    m_fields[2]->setText(GetText(5028) + m_fields[2]->text());
    m_fields[2]->setFocus();
    setAddMode();
}

// Writes the hidden grid, not the visible one, so the output is what was last bound to m_gridP.
void FrmSetProduct::Export() { ExportGrid(this, *m_gridP, GetText(3358), 0, true); }
