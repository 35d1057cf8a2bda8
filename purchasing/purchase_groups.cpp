/*
 * Searches products, edits the item grid of a purchase group and stores groups with their items.
 * The search functions fill a product grid through showProduct; AddGroupItem and AddAllGroupItems
 * copy rows from it into the item grid, which ShowGroupItems fills for a stored group. Both grids
 * share one column order, with the product number in column 0, so rows can be copied cell by cell.
 * Edits stay in the grid until SaveGroup replaces the stored items in one transaction.
 */
#include "purchasing/purchase_groups.h"

#include "catalogue/product_catalogue.h"
#include "db/data_access.h"
#include "db/errors.h"
#include "core/grid_binding.h"
#include "core/grid_tools.h"
#include "db/numbers.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "purchasing/purchase_orders.h"
#include "core/grid_layouts.h"

namespace purchasing {

namespace {

// The columns match those of ShowGroupItems one for one, and a change to either list needs the
// same change in the other. The literal '1' gives a newly added product the factor 1.
const QString ProductSelect = QStringLiteral(
    "SELECT TB_PRODUCT.ProductID, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, TB_PRODUCT.Unit, "
    "TB_MANUFACTURER.Manufacturer, TB_PRODUCT.Category, TB_PRODUCT.DaysWhenUnseal, TB_PRODUCT.Discontinued, '1' AS "
    "POFactor FROM TB_MANUFACTURER INNER JOIN TB_PRODUCT ON TB_MANUFACTURER.ManufacturerID = TB_PRODUCT.ManufacturerID ");
const QString ProductOrder = QStringLiteral("ORDER BY TB_PRODUCT.Category, TB_PRODUCT.ProductName");

// ShowProduct: the product query with its condition into the search result.
void showProduct(platform::FlexGrid &grid, const QString &where, const QVariantList &params)
{
    // where is set between two fixed parts, so it must be empty or end in a blank.
    BindGrid(grid, OpenRecordset(ProductSelect + where + ProductOrder, params));
    YesNoColumnTexts(grid, 7);
    SetGridShow(QStringLiteral("FrmSetGroup_ShowProduct"), grid);
}

// One column containing the text, plus the display option.
void showContaining(platform::FlexGrid &grid, const QString &column, const QString &text, bool hideDiscontinued)
{
    // The column name becomes part of the statement, so callers pass fixed names; the searched
    // text is bound as a parameter.
    showProduct(grid,
                QStringLiteral("WHERE %1 Like ? ").arg(column)
                    + (hideDiscontinued ? QStringLiteral("AND TB_PRODUCT.Discontinued = False ") : QString()),
                {QLatin1Char('%') + text + QLatin1Char('%')});
}

// Tells a filled item grid from an emptied one by its columns, not its rows; AddGroupItem builds a
// new header when this is false.
bool holdsItems(const platform::FlexGrid &g) { return g.Cols() > 5; }

bool holdsProduct(const platform::FlexGrid &items, const QString &product)
{
    for (int r = 1; r < items.Rows(); ++r)
        if (items.TextMatrix(r, 0) == product)
            return true;
    return false;
}

QString rowLine(const platform::FlexGrid &g, int row, int cols)
{
    QStringList cells;
    for (int c = 0; c < cols; ++c)
        cells << (c < g.Cols() ? g.TextMatrix(row, c) : QString());
    return cells.join(QLatin1Char('\t'));
}

} // namespace

void ShowAllProducts(platform::FlexGrid &grid, bool hideDiscontinued)
{
    showProduct(grid, hideDiscontinued ? QStringLiteral("Where TB_PRODUCT.Discontinued = False ") : QString(), {});
}

Search SearchByName(const QString &typed, platform::FlexGrid &grid, bool hideDiscontinued)
{
    // The catalogue's own routing: barcode for long numbers, else code then name.
    const std::optional<ProductQuery> q = SearchQuery(typed, hideDiscontinued);
    // Without a query the grid keeps its earlier rows.
    if (!q)
        return Search::Nothing;
    if (q->filter == ProductFilter::All) {
        ShowAllProducts(grid, hideDiscontinued);
        return Search::All;
    }
    if (q->filter == ProductFilter::Barcode) {
        showContaining(grid, QStringLiteral("TB_PRODUCT.Barcode"), q->text, hideDiscontinued);
        return Search::Listed;
    }
    showContaining(grid, QStringLiteral("TB_PRODUCT.Code"), q->text, hideDiscontinued);
    // Fewer than two rows means that only the header came back, so the name is tried when no code
    // matched.
    if (grid.Rows() < 2)
        showContaining(grid, QStringLiteral("TB_PRODUCT.ProductName"), q->text, hideDiscontinued);
    return Search::Listed;
}

Search SearchByCategory(const QString &typed, platform::FlexGrid &grid, bool hideDiscontinued)
{
    if (typed.isEmpty())
        return Search::Nothing;
    // Tested before trimming, because trimmed() would turn the single blank that asks for all
    // products into an empty text.
    if (typed == QLatin1String(" ")) {
        ShowAllProducts(grid, hideDiscontinued);
        return Search::All;
    }
    showContaining(grid, QStringLiteral("TB_PRODUCT.Category"), typed.trimmed(), hideDiscontinued);
    return Search::Listed;
}

void ListGroups(platform::FlexGrid &grid)
{
    BindGrid(grid, OpenRecordset(QStringLiteral("SELECT * FROM TB_GROUP ORDER BY [Group]")));
    SetGridShow(QStringLiteral("FrmSetGroup_ShowGroup"), grid);
}

// Sorted by ItemID, which SaveGroup hands out in row order, so a group reopens in the order it was
// saved. Discontinued members are listed as well.
void ShowGroupItems(platform::FlexGrid &items, qint32 groupId)
{
    BindGrid(items,
             OpenRecordset(QStringLiteral(
                               "SELECT TB_PRODUCT.ProductID, TB_PRODUCT.ProductName, TB_PRODUCT.Specifications, "
                               "TB_PRODUCT.Unit, TB_MANUFACTURER.Manufacturer, TB_PRODUCT.Category, "
                               "TB_PRODUCT.DaysWhenUnseal, TB_PRODUCT.Discontinued, TB_GROUP_ITEM.POFactor FROM "
                               "(TB_MANUFACTURER INNER JOIN TB_PRODUCT ON "
                               "TB_MANUFACTURER.ManufacturerID=TB_PRODUCT.ManufacturerID) INNER JOIN TB_GROUP_ITEM ON "
                               "TB_PRODUCT.ProductID=TB_GROUP_ITEM.ProductID WHERE TB_GROUP_ITEM.GroupID=? ORDER BY "
                               "TB_GROUP_ITEM.ItemID"),
                           {groupId}));
    YesNoColumnTexts(items, 7);
    SetGridShow(QStringLiteral("FrmSetGroup_ShowGroupItem"), items);
}

GroupAdd AddGroupItem(const platform::FlexGrid &products, int row, platform::FlexGrid &items)
{
    if (products.Cols() < 6 || products.Rows() < 2 || row < 1 || row >= products.Rows())
        return GroupAdd::Nothing;
    const QString line = rowLine(products, row, GroupItemCols);
    if (holdsItems(items)) {
        if (holdsProduct(items, products.TextMatrix(row, 0)))
            return GroupAdd::Duplicate;
        items.AddItem(line);
    } else {
        const QString header = rowLine(products, 0, GroupItemCols);
        // The header comes from the product grid, and the rows are cut to one before the columns
        // are set, so nothing of the old content stays below it.
        items.SetRows(1);
        items.SetCols(GroupItemCols);
        const QStringList titles = header.split(QLatin1Char('\t'));
        for (int c = 0; c < GroupItemCols; ++c)
            items.SetTextMatrix(0, c, titles.value(c));
        items.AddItem(line);
    }
    SetGridShow(QStringLiteral("FrmSetGroup_ShowGroupItem"), items);
    return GroupAdd::Added;
}

// Returns -1 when the product grid holds no listing, else how many products were skipped as
// already present. An empty item grid takes over the whole product grid, so nothing is skipped
// there.
int AddAllGroupItems(platform::FlexGrid &products, platform::FlexGrid &items)
{
    if (products.Cols() < 6)
        return -1;
    int skipped = 0;
    if (!holdsItems(items)) {
        CloneGrid(products, items);
    } else {
        platform::RedrawOff offProducts(products);
        platform::RedrawOff offItems(items);
        for (int r = 1; r < products.Rows(); ++r) {
            // Checked against the growing item grid, so a product that comes twice in the source
            // is added once.
            if (holdsProduct(items, products.TextMatrix(r, 0))) {
                ++skipped;
                continue;
            }
            // At the reagent's own row position, not at the end.
            items.AddItem(rowLine(products, r, products.Cols()), std::min(r, items.Rows()));
        }
    }
    SetGridShow(QStringLiteral("FrmSetGroup_ShowGroupItem"), items);
    return skipped;
}

bool SetGroupFactor(platform::FlexGrid &items, int row, const QString &answer)
{
    if (!holdsItems(items) || row < 1 || row >= items.Rows() || items.Cols() <= GroupFactorCol)
        return false;
    // Tested after narrowing to float, the precision SaveGroup stores: a value of 1e-50 is above 0
    // as a double but becomes 0 as a float and is refused.
    if (!IsStrictNumber(answer) || float(StrictNumberValue(answer)) <= 0)
        return false;
    items.SetTextMatrix(row, GroupFactorCol, answer);
    return true;
}

void RemoveGroupItem(platform::FlexGrid &items, int row)
{
    if (!holdsItems(items) || items.Rows() < 2 || row < 1 || row >= items.Rows())
        return;
    // Two rows are the header and the last item; removing that item resets the grid, and
    // AddGroupItem can start afresh.
    if (items.Rows() > 2)
        items.RemoveItem(row);
    else
        ResetGrid(items);
}

// The name is checked before the transaction opens. From then on the group row and its items are
// written together, and each early way out leaves before commit. An empty item grid is valid and
// stores a group without items.
GroupSave SaveGroup(const QString &name, bool addMode, qint32 groupId, const platform::FlexGrid &items, qint32 userId)
{
    GroupSave out;
    const QString n = name.trimmed();
    if (n.isEmpty())
        return {GroupSave::EmptyName, groupId};
    // The column takes 100 characters; the engine would store more.
    if (n.size() > GroupNameWidth)
        return {GroupSave::NameTooLong, groupId};
    db::Connection &c = StockConnection();
    db::Transaction tx(c);
    const QDateTime now = platform::now();
    if (addMode) {
        GetNextID(QStringLiteral("Select Max(GroupID) From TB_GROUP"));
        // NextID is shared and is overwritten by the GetNextID call for the items below, so the
        // group number is copied at once.
        out.groupId = NextID;
        c.execute(QStringLiteral("INSERT INTO TB_GROUP (GroupID, [Group], EditTime, UserID) VALUES (?, ?, ?, ?)"),
                  {out.groupId, n, now, userId});
    } else {
        out.groupId = groupId;
        // No updated row means the group no longer exists; returning here keeps items from being
        // written for it.
        if (c.execute(QStringLiteral("UPDATE TB_GROUP SET [Group]=?, EditTime=?, UserID=? WHERE GroupID=?"),
                      {n, now, userId, groupId})
            == 0)
            return {GroupSave::Gone, groupId};
    }
    // The items are replaced as a whole, which also covers removed rows and a changed order.
    c.execute(QStringLiteral("DELETE FROM TB_GROUP_ITEM WHERE GroupID=?"), {out.groupId});
    if (holdsItems(items) && items.Cols() > GroupFactorCol) {
        GetNextID(QStringLiteral("Select Max(ItemID) From TB_GROUP_ITEM"));
        qint64 itemId = NextID;
        db::Statement insert(c, QStringLiteral("INSERT INTO TB_GROUP_ITEM (ItemID, GroupID, ProductID, POFactor) VALUES (?, ?, ?, ?)"));
        // Numbers run on from one look-up: if NextID is 41, rows 1 to 3 get 41, 42 and 43.
        for (int r = 1; r < items.Rows(); ++r, ++itemId) {
            const QString product = items.TextMatrix(r, 0);
            const QString factor = items.TextMatrix(r, GroupFactorCol);
            // The exception leaves before commit, so one bad row stops the whole save, not just
            // that item.
            if (!IsStrictNumber(product) || !IsStrictNumber(factor))
                throw AppError(13, QStringLiteral("Type mismatch: row %1 holds no number.").arg(r));
            insert.execute({itemId, out.groupId, qint64(StrictNumberValue(product)), SingleValue(StrictNumberValue(factor))});
        }
    }
    tx.commit();
    return out;
}

void DeleteGroup(qint32 groupId)
{
    db::Connection &c = StockConnection();
    db::Transaction tx(c);
    // Items go before their group, so none refers to a missing group between the two statements;
    // one transaction covers both.
    c.execute(QStringLiteral("DELETE FROM TB_GROUP_ITEM WHERE GroupID=?"), {groupId});
    c.execute(QStringLiteral("DELETE FROM TB_GROUP WHERE GroupID=?"), {groupId});
    tx.commit();
}

} // namespace purchasing
