#pragma once

#include <QMetaType>
#include <QString>

// The sign-in form's plain user record. No reply or request carries it.
struct UserVo
{
    Q_GADGET
    Q_PROPERTY(QString username MEMBER username)
    Q_PROPERTY(QString password MEMBER password)
    Q_PROPERTY(QString role MEMBER role)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString username;
    QString password;
    QString role;
    QString email;
    QString name;
};

Q_DECLARE_METATYPE(UserVo)
