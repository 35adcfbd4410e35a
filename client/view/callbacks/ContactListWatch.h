#pragma once

#include "model/VelquorModel.h"

#include <QObject>
#include <QPointer>

// Tells once, after the model's contacts list has changed, that what a screen shows of its
// callbacks' contacts may have: the list may arrive after the callbacks (right after sign-in),
// be replaced by a new one, or be reloaded contact by contact.
class ContactListWatch : public QObject
{
    Q_OBJECT

public:
    explicit ContactListWatch(QObject *parent = nullptr);

Q_SIGNALS:
    void changed();

private:
    void follow();
    void noteChange();

    QPointer<EmployeeVoList> m_contacts;
    bool m_pending = false;
};
