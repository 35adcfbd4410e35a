/*
 * Follows the contacts list the model currently holds and turns a burst of its changes into one
 * queued signal. When the model swaps lists, the connections move to the new one, and the swap
 * counts as a change too.
 */
#include "view/callbacks/ContactListWatch.h"

ContactListWatch::ContactListWatch(QObject *parent) : QObject(parent)
{
    connect(VelquorModel::getInstance(), &VelquorModel::allGroupEmployeesChanged, this,
        &ContactListWatch::follow);
    follow();
}

void ContactListWatch::follow()
{
    // A replaced list may still be alive, and its later changes would otherwise go on being
    // announced.
    if (m_contacts)
        disconnect(m_contacts, nullptr, this, nullptr);
    m_contacts = VelquorModel::getInstance()->allGroupEmployees();
    if (m_contacts) {
        connect(m_contacts, &QAbstractItemModel::modelReset, this, &ContactListWatch::noteChange);
        connect(m_contacts, &QAbstractItemModel::rowsInserted, this, &ContactListWatch::noteChange);
        connect(m_contacts, &QAbstractItemModel::rowsRemoved, this, &ContactListWatch::noteChange);
        connect(m_contacts, &QAbstractItemModel::dataChanged, this, &ContactListWatch::noteChange);
    }
    noteChange();
}

void ContactListWatch::noteChange()
{
    // A reload adds its contacts one by one: the watchers are told once, after it.
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before the signal, so a change made by a receiver queues another round.
            m_pending = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}
