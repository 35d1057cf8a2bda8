#pragma once
// The migration window: choose the older edition's file, then copy its data into Data/emptyDB.dat.
#include "admin/migration.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class FrmDBUpdate : public QDialog {
    Q_OBJECT
public:
    explicit FrmDBUpdate(QWidget *parent = nullptr);

    QLineEdit *Text1() const { return m_text1; }
    QPushButton *Command1() const { return m_command1; }
    QPushButton *OKButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }
    // What the last run ended with (tests).
    migration::Outcome lastOutcome() const { return m_outcome; }
    // The legacy files are opened through this (tests put a stand-in here).
    void setSourceOpener(migration::SourceOpener open) { m_open = std::move(open); }

private:
    void browse();
    void migrate();
    void CloseDataObjects() { m_run.CloseDataObjects(); }

    QLineEdit *m_text1;
    QPushButton *m_command1;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    migration::MigrationRun m_run;
    migration::SourceOpener m_open = migration::OpenMdbSource;
    migration::Outcome m_outcome = migration::Outcome::Failed;
};
