#pragma once

#include <QLabel>

// A line that tells the user how what they just did turned out (the reason under a refused
// field, the answer to a sign-in), shown in place rather than in an alert. A sighted user
// sees it appear where they look; a screen reader is told as well: a line holding a message
// is an alert named by that message, and each new message is announced as it is set. An
// empty line says nothing.
class MessageLabel : public QLabel
{
    Q_OBJECT

public:
    explicit MessageLabel(QWidget *parent = nullptr);

    QString message() const { return text(); }
    void setMessage(const QString &message);
};
