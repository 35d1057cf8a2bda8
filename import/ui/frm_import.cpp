#include "import/ui/frm_import.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
#include "core/grid_binding.h"
#include "core/settings.h"
#include "core/ui/look.h"
#include "core/user_state.h"
#include "import/import_booking.h"
#include "import/import_startup.h"
#include "import/workbook_reader.h"
#include "platform/dialogs.h"
#include "platform/list_grid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
template <typename T> T *big(T *w)
{
    w->setFont(SongFont(14.25));
    return w;
}
} // namespace

FrmImport::FrmImport(QWidget *parent) : QWidget(parent)
{
    resize(Twips(9855), Twips(7695));
    CmdReadFile = big(new QPushButton(QStringLiteral("1、打开..."), this));
    CmdReadFile->setObjectName(QStringLiteral("CmdReadFile"));
    CmdReadFile->setFixedSize(Twips(1770), Twips(645));
    GridTip = new platform::ListGrid(this);
    GridTip->setObjectName(QStringLiteral("GridTip"));
    PicState = new QFrame(this);
    PicState->setObjectName(QStringLiteral("PicState"));
    PicState->setStyleSheet(QStringLiteral("QFrame#PicState { background: white; border: 1px solid gray; }"));
    PicState->setFixedHeight(Twips(345));
    PicState->hide();
    LblState = new QLabel(PicState);
    LblState->setObjectName(QStringLiteral("LblState"));
    LblState->setStyleSheet(QStringLiteral("background: #80FFFF;")); // &H00FFFF80&
    LblState->setGeometry(0, 0, Twips(100), Twips(255));
    CmdIn = big(new QPushButton(QStringLiteral("2、入库"), this));
    CmdIn->setObjectName(QStringLiteral("CmdIn"));
    CmdIn->setEnabled(false); // nothing to book before a workbook is read
    CmdIn->setFixedSize(Twips(1770), Twips(645));
    OptBarCode[0] = big(new QRadioButton(QStringLiteral("仓储码"), this));
    OptBarCode[1] = big(new QRadioButton(QStringLiteral("条形码"), this));
    GridShow = new platform::ListGrid(this);
    GridShow->setObjectName(QStringLiteral("GridShow"));

    auto *top = new QHBoxLayout;
    top->addWidget(CmdReadFile);
    top->addStretch();
    auto *scheme = new QHBoxLayout;
    scheme->addWidget(CmdIn);
    scheme->addSpacing(Twips(780));
    scheme->addWidget(OptBarCode[0]);
    scheme->addSpacing(Twips(255));
    scheme->addWidget(OptBarCode[1]);
    scheme->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Twips(180), 0, Twips(180), Twips(200));
    layout->addLayout(top);
    layout->addWidget(GridTip, 4);
    layout->addWidget(PicState);
    layout->addLayout(scheme);
    layout->addWidget(GridShow, 1);

    connect(CmdReadFile, &QPushButton::clicked, this, &FrmImport::ReadFile);
    connect(CmdIn, &QPushButton::clicked, this, &FrmImport::BookRows);
    for (int i = 0; i < 2; ++i)
        connect(OptBarCode[i], &QRadioButton::clicked, this, [this, i] {
            try {
                importer::SaveBarCodeKind(i);
            } catch (const std::exception &e) {
                commitRun(); // nobody waits for the database while the box is up
                ShowError(e);
            }
        });
}

void FrmImport::load()
{
    const int kind = Options().BarCodeKind.toInt() == 0 ? 0 : 1;
    OptBarCode[kind]->setChecked(true);
    importer::SaveBarCodeKind(kind);
    AppState().CompanyName = importer::ScalarOrMinusOne(QStringLiteral("select CompanyName from TB_COMPANY"));
    setWindowTitle(importer::ImportCaption(AppState().CompanyName));
}

void FrmImport::closeEvent(QCloseEvent *event)
{
    if (m_busy) { // a read or a booking is under way; it ends first
        event->ignore();
        return;
    }
    event->accept();
    emit closing();
}

void FrmImport::showProgress(double fraction)
{
    LblState->resize(qMax(1, int(PicState->width() * fraction)), LblState->height());
}

// While one read or booking runs, neither button starts another (the scheme option stays usable).
void FrmImport::setBusy(bool busy)
{
    m_busy = busy;
    CmdReadFile->setEnabled(!busy);
    // Only rows read from a workbook can be booked: an empty grid, or a header row alone, offers nothing.
    CmdIn->setEnabled(!busy && m_canBook && GridTip->Rows() > 1);
    platform::dialogs().setBusyCursor(busy);
}

void FrmImport::ReadFile()
{
    if (m_busy)
        return;
    const QString path = platform::dialogs().openFileName(QStringLiteral("打开Excel文件"), QString(),
                                                          QStringLiteral("Excel文件 (*.xls *.xlsx)"));
    if (path.isEmpty())
        return;
    setBusy(true);
    LblState->resize(Twips(100), LblState->height());
    PicState->show();
    // The grid is cut only once the workbook has opened and given its first row (or ended well):
    // a file that is no workbook, lacks "Sheet1" or cannot be opened leaves the rows waiting to be
    // booked, or the statuses of the last run, where they were.
    bool cut = false;
    auto cutGrid = [&] {
        if (cut)
            return;
        cut = true;
        GridTip->SetRedraw(false);
        GridTip->SetRows(1);
        GridTip->SetCols(16);
    };
    int read = 0;
    try {
        ReadImportSheet(path, [&](int rows, const QStringList &cells) {
            cutGrid();
            const int i = rows - 1;
            for (int j = 0; j < ImportColumns; ++j)
                GridTip->SetTextMatrix(i, j + 1, cells.at(j));
            GridTip->SetTextMatrix(i, 0, importer::kWaiting);
            GridTip->SetRows(rows + 1);
            read = rows;
            showProgress(((rows - 1) % 100 + 1) / 100.0);
            QCoreApplication::processEvents();
        });
    } catch (const std::exception &e) {
        if (read >= 1)
            GridTip->SetRows(read);
        GridTip->SetRedraw(true);
        PicState->hide();
        setBusy(false);
        // The workbook's own faults read as the import's other messages do; anything else is a fault
        // of the program and goes to the error box.
        if (const auto *refusal = dynamic_cast<const WorkbookRefusal *>(&e))
            platform::msgBox(refusal->info().Description, platform::Icon::Information);
        else
            ShowError(e);
        return;
    }
    cutGrid();
    PicState->hide();
    if (read >= 1)
        GridTip->SetRows(read);
    const QList<int> widths = importer::ImportGridWidths();
    for (int c = 0; c < widths.size(); ++c)
        GridTip->SetColWidth(c, widths.at(c));
    GridTip->SetTextMatrix(0, 0, QStringLiteral("状态提示"));
    if (GridTip->Rows() > 1)
        GridTip->SetFixedRows(1);
    GridTip->SetRedraw(true);
    m_canBook = true;
    setBusy(false);
    platform::msgBox(importer::ReadSummary(qMax(0, read - 1)), platform::Icon::None);
}

void FrmImport::fillResultList(qint32 firstInID)
{
    BindGrid(*GridShow, OpenRecordset(importer::ResultListStatement(), {firstInID}));
    const QList<int> widths = importer::ResultListWidths();
    const QStringList headers = importer::ResultListHeaders();
    for (int c = 0; c < widths.size() && c < GridShow->Cols(); ++c) {
        GridShow->SetColWidth(c, widths.at(c));
        GridShow->SetTextMatrix(0, c, headers.at(c));
    }
}

void FrmImport::settleRows(const QList<int> &failed)
{
    for (int r : failed)
        GridTip->SetTextMatrix(r, 0, importer::kFailed);
    for (int r : m_run->TakeCommitted())
        GridTip->SetTextMatrix(r, 0, importer::kBooked);
}

void FrmImport::commitRun()
{
    if (!m_run)
        return;
    settleRows(m_run->Commit());
}

// The grid stays frozen through a run (a repaint per row would cost more than the booking); it is
// painted once around each group's commit, so the user sees which rows are still being booked.
void FrmImport::showStatuses()
{
    GridTip->SetRedraw(true);
    GridTip->viewport()->repaint();
    GridTip->SetRedraw(false);
}

void FrmImport::BookRows()
{
    if (m_busy || !m_canBook || GridTip->Rows() < 2 || GridTip->Cols() < 15)
        return;
    const int n = GridTip->Rows() - 1;
    setBusy(true);
    LblState->resize(Twips(100), LblState->height());
    PicState->show();
    GridTip->SetRedraw(false);
    importer::RowContext context{false, CurrentUser().UserID, AppState().StartDate, 0};
    importer::BookingRun run(context);
    m_run = &run;
    try {
        for (int r = 1; r <= n; ++r) {
            QStringList row;
            for (int c = 0; c < 16; ++c)
                row << (c < GridTip->Cols() ? GridTip->TextMatrix(r, c) : QString());
            context.storeCodeScheme = importer::StoreCodeScheme();
            const QString status = run.Book(r, row);
            GridTip->SetTextMatrix(r, 11, row.at(11));
            if (GridTip->Cols() > 13)
                GridTip->SetTextMatrix(r, 13, row.at(13));
            GridTip->SetTextMatrix(r, 0, status);
            settleRows(run.TakeUndone()); // a group the engine gave up reads failed at once
            if (run.CommitDue()) {
                showStatuses();
                commitRun();
                showStatuses();
            }
            showProgress(double(r) / n);
            QCoreApplication::processEvents();
        }
        showStatuses(); // the last group may wait for the file before it is committed
        commitRun();
        m_run = nullptr;
        PicState->hide();
        if (context.firstInID > 0)
            fillResultList(context.firstInID);
        GridTip->SetRedraw(true);
    } catch (const std::exception &e) {
        // The rows booked so far stay booked and are listed; the statuses so far stay.
        commitRun();
        m_run = nullptr;
        PicState->hide();
        GridTip->SetRedraw(true);
        if (context.firstInID > 0) {
            try {
                fillResultList(context.firstInID);
            } catch (const std::exception &) {
            }
        }
        m_canBook = false;
        setBusy(false);
        ShowError(e);
        return;
    }
    int ok = 0;
    for (int r = 1; r <= n; ++r)
        ok += GridTip->TextMatrix(r, 0) == importer::kBooked;
    m_canBook = false;
    setBusy(false);
    platform::msgBox(importer::RunSummary(ok, n - ok), platform::Icon::None);
}
