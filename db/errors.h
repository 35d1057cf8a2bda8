#pragma once
// The failure that a handler catches and hands to ShowError.
#include <QString>
#include <exception>
#include <string>

struct ErrorInfo {
    qint32 Number = 0;
    QString Description;
    QString Source;
    QString HelpFile;
    qint32 HelpContext = 0;
};

// Thrown by the program's own code and by the database layer; every event handler catches it and
// ends in ShowError.
class AppError : public std::exception {
public:
    AppError(qint32 number, const QString &description, const QString &source = QStringLiteral("Quellaro"));
    explicit AppError(ErrorInfo info) : m_info(std::move(info)) { m_what = m_info.Description.toStdString(); }
    const ErrorInfo &info() const { return m_info; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    ErrorInfo m_info;
    std::string m_what;
};

// Failures of the database engine carry the engine's result code as their number.
class DbError : public AppError {
public:
    DbError(int code, const QString &description) : AppError(code, description, QStringLiteral("SQLCipher")) {}
};
