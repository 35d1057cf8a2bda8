#pragma once
// The import window: reads a workbook into the item grid and books its rows.
#include <QWidget>
#include <array>

class QFrame;
namespace importer {
class BookingRun;
}
class QLabel;
class QPushButton;
class QRadioButton;
namespace platform {
class ListGrid;
}

class FrmImport : public QWidget {
    Q_OBJECT
public:
    explicit FrmImport(QWidget *parent = nullptr);
    // Selects the scheme of the setting and shows the laboratory's name in the caption.
    void load();

    // Click of CmdReadFile and of CmdIn.
    void ReadFile();
    void BookRows();

    QPushButton *CmdReadFile = nullptr;
    QPushButton *CmdIn = nullptr;
    std::array<QRadioButton *, 2> OptBarCode{};
    platform::ListGrid *GridTip = nullptr;
    platform::ListGrid *GridShow = nullptr;
    QFrame *PicState = nullptr;
    QLabel *LblState = nullptr;

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showProgress(double fraction);
    void setBusy(bool busy);
    void fillResultList(qint32 firstInID);
    // Commits the run's pending bookings: its rows read booked, or failed when the commit failed.
    void commitRun();
    // Rows of the run whose fate is known: `failed` read failed, the committed ones booked.
    void settleRows(const QList<int> &failed);
    void showStatuses();
    importer::BookingRun *m_run = nullptr; // the run under way
    bool m_busy = false;
    bool m_canBook = false; // rows read and not yet booked
};
