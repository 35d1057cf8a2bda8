#pragma once
// A temporary program folder with keyed database files, a scripted dialog seam and fresh
// process-wide records, for one test.
#include "db/sql_engine.h"
#include "db/store_files.h"
#include "platform/scripted_dialogs.h"

#include <QTemporaryDir>
#include <memory>

class TempProgram {
public:
    TempProgram();
    ~TempProgram();

    QString path(const QString &relative = {}) const;
    static QString password();

    // Res/Res.dat with the given texts, or with the program's real text source.
    void makeTexts(const TextEntries &entries);
    void makeRealTexts();
    void makeConfig();
    // Data/Quellaro.dat with the given engine statements run on it; AppState points at it.
    void makeStock(const QStringList &nativeStatements = {});
    // Data/Quellaro.dat laid out in the schema of the given version ("80", "60".."68"), then the
    // statements; AppState points at it.
    void makeStockOfVersion(const QString &version, const QStringList &nativeStatements = {});
    // The settings store's rows, key → value.
    QMap<QString, QString> configRows();

    platform::ScriptedDialogs dialogs;

private:
    QTemporaryDir m_dir;
};

// The texts of the message boxes shown so far, in order.
QStringList MessageTexts(const platform::ScriptedDialogs &dialogs);

// A file's bytes ("" when it cannot be read), and a file written with exactly these bytes.
QByteArray FileBytes(const QString &path);
bool WriteFileBytes(const QString &path, const QByteArray &bytes);
