#pragma once

#include <QString>

#include <exception>

// Ends an operation early with a plain-text reply. Status 200 is a refusal of what the user
// entered (the client shows the text); other statuses are problems with the request itself.
class OperationError : public std::exception
{
public:
    OperationError(int status, QString message);

    static OperationError refusal(const QString &message) { return {200, message}; }
    static OperationError badRequest(const QString &message) { return {400, message}; }
    static OperationError forbidden(const QString &message) { return {403, message}; }
    static OperationError internal(const QString &message) { return {500, message}; }
    // A statement that would have stored a second row under a unique key: another request
    // took the key meanwhile. A 500 unless the operation turns it into its own refusal.
    static OperationError duplicate(const QString &message)
    {
        OperationError error(500, message);
        error.m_duplicate = true;
        return error;
    }

    int status() const { return m_status; }
    bool isDuplicate() const { return m_duplicate; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return "operation error"; }

private:
    int m_status;
    QString m_message;
    bool m_duplicate = false;
};
