#include "view/callbacks/CallBackLines.h"

#include "VelquorUtility.h"
#include "toolkit/core/Clock.h"
#include "view/callbacks/CallBackDisplay.h"
#include "view/callbacks/ContactListWatch.h"

#include <QBrush>
#include <QColor>
#include <QTimer>

namespace {
// The longest wait between two looks at the clock: a wall clock put forward, or a device
// waking from sleep, is noticed within it (a timer's wait does not count the sleep).
constexpr qint64 longestColourWait = 60 * 1000;
// A change noted as already past (a limit that a daylight-saving change moves) is looked at
// again after this, not at once and again and again.
constexpr qint64 shortestColourWait = 1000;
} // namespace

CallBackLines::CallBackLines(CallBackVoList *callbacks, QObject *parent)
    : QAbstractListModel(parent), m_callbacks(callbacks), m_colourTimer(new QTimer(this))
{
    m_colourTimer->setSingleShot(true);
    connect(m_colourTimer, &QTimer::timeout, this, &CallBackLines::recolourIfDue);
    if (!callbacks)
        return;
    // The list's rows are this model's rows: its changes are announced as they happen.
    connect(callbacks, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(callbacks, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(callbacks, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(callbacks, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(callbacks, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(callbacks, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(callbacks, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &to) {
            Q_EMIT dataChanged(index(from.row()), index(to.row()));
        });
    // A list the model disposes of leaves no rows behind.
    connect(callbacks, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(new ContactListWatch(this), &ContactListWatch::changed, this, &CallBackLines::contactsChanged);
}

void CallBackLines::contactsChanged()
{
    if (const int rows = rowCount())
        Q_EMIT dataChanged(
            index(0), index(rows - 1), {Qt::DisplayRole, Qt::AccessibleTextRole, ContactNameRole});
}

void CallBackLines::noteColourChange(const QDateTime &at) const
{
    // Only a look over all the lines moves this on: a line drawn alone after the clock was set
    // back says nothing of the others.
    if (!m_lastLook.isValid())
        m_lastLook = Clock::now();
    if (!at.isValid() || (m_nextColourChange.isValid() && m_nextColourChange <= at)) {
        // Lines that stay as they are as time runs on change all the same when the clock is
        // set back: the watch goes on while any line is drawn.
        if (!m_colourTimer->isActive())
            armColourTimer();
        return;
    }
    m_nextColourChange = at;
    armColourTimer();
}

void CallBackLines::armColourTimer() const
{
    // A timer may fire a little early: recolourIfDue looks at the clock before it recolours.
    const qint64 wait
        = m_nextColourChange.isValid() ? Clock::now().msecsTo(m_nextColourChange) : longestColourWait;
    m_colourTimer->start(int(wait >= 0 ? qMin(wait, longestColourWait) : shortestColourWait));
}

void CallBackLines::recolourIfDue()
{
    // No lines, nothing to watch: the next line drawn starts the watch again.
    if (!rowCount())
        return;
    const QDateTime now = Clock::now();
    // A clock set back (a wrong time put right, a step of the network time) takes lines back
    // to the colours they had before: red ones, which note no next change, included.
    const bool setBack = m_lastLook.isValid() && now < m_lastLook;
    m_lastLook = now;
    if (!setBack && (!m_nextColourChange.isValid() || now < m_nextColourChange)) {
        armColourTimer();
        return;
    }
    // The lines drawn again note their next changes.
    m_nextColourChange = {};
    if (const int rows = rowCount())
        Q_EMIT dataChanged(index(0), index(rows - 1), {Qt::ForegroundRole});
}

std::shared_ptr<CallBackVo> CallBackLines::callbackAt(int row) const
{
    if (!m_callbacks || row < 0 || row >= m_callbacks->size())
        return {};
    return m_callbacks->at(row);
}

QModelIndex CallBackLines::index(int row, int column, const QModelIndex &parent) const
{
    // The layout asks for every row's index: answered without the general checks.
    if (row < 0 || column != 0 || parent.isValid() || !m_callbacks || row >= m_callbacks->size())
        return {};
    return createIndex(row, 0);
}

int CallBackLines::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_callbacks ? 0 : int(m_callbacks->size());
}

QVariant CallBackLines::data(const QModelIndex &index, int role) const
{
    const auto callback = callbackAt(index.row());
    if (!index.isValid() || !callback)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return CallBackDisplay::message(*callback);
    case ContactNameRole: {
        const QString name = CallBackDisplay::contactName(*callback);
        return name.isNull() ? QVariant() : QVariant(name);
    }
    case DueTextRole:
        return CallBackDisplay::dueText(*callback);
    case Qt::ForegroundRole: {
        const QString color = CallBackDisplay::colorCode(*callback);
        noteColourChange(VelquorUtility::getDateColorChange(callback->callbackdate()));
        return color.isNull() ? QVariant() : QVariant(QBrush(QColor(color)));
    }
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole:
        return CallBackDisplay::urgencyDescription(*callback);
    case ObservableListModel::RecordRole:
        return QVariant::fromValue(static_cast<QObject *>(callback.get()));
    default:
        return {};
    }
}
