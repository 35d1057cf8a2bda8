#pragma once
// A print system of the test's own: a cupsd on a private socket, spool and configuration, with
// queues that write each job's document into a file. The process's print clients (Qt, libcups,
// the lp tools run through run()) are pointed at it; nothing reaches a system-wide cupsd.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class CupsFixture {
public:
    // Starts cupsd; skipReason() says why when it could not.
    CupsFixture();
    ~CupsFixture();
    CupsFixture(const CupsFixture &) = delete;
    CupsFixture &operator=(const CupsFixture &) = delete;

    QString skipReason() const { return m_skip; }

    // A queue taking PDF documents, with the papers A4, A5 and 58 x 40 mm ("w164h113") and the
    // given default; makeDefault makes it the system's default printer. filter is the program that
    // hands a job's PDF to the device (a failing one makes every job fail).
    bool addQueue(const QString &name, const QString &defaultPaper, bool makeDefault = false,
                  const QString &filter = QStringLiteral("gziptoany"));
    // Runs one of the print system's tools (lpadmin, cupsreject, ...) against this cupsd; false
    // unless it ends with 0.
    bool run(const QString &tool, const QStringList &args, QString *output = nullptr) const;
    // The document the queue's last job wrote, once the queue is idle and the file is there; ""
    // after timeoutMs.
    QString waitForJobFile(const QString &queue, int timeoutMs = 15000) const;
    // Removes the queue's last document, so the next job's can be told apart.
    void clearJobFile(const QString &queue) const;
    QString jobFile(const QString &queue) const;

private:
    void restoreEnvironment();

    QString m_skip;
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_cupsd;
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_savedEnv;
};
