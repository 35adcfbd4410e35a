/*
 * Pairs Qt's row and reset notifications with countChanged. A subclass calls a begin method,
 * changes its storage, then calls the matching end method, since rowCount reads that storage.
 */
#include "model/ObservableListModel.h"

ObservableListModel::ObservableListModel(QObject *parent) : QAbstractListModel(parent) { }

QHash<int, QByteArray> ObservableListModel::roleNames() const
{
    // Starting from Qt's default names keeps "display" usable beside "record".
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(RecordRole, "record");
    return names;
}

void ObservableListModel::beginInsert(int first, int last)
{
    m_countBefore = rowCount();
    beginInsertRows({}, first, last);
}

void ObservableListModel::endInsert()
{
    endInsertRows();
    Q_EMIT countChanged();
}

void ObservableListModel::beginRemove(int first, int last)
{
    m_countBefore = rowCount();
    beginRemoveRows({}, first, last);
}

void ObservableListModel::endRemove()
{
    endRemoveRows();
    Q_EMIT countChanged();
}

void ObservableListModel::beginReset()
{
    m_countBefore = rowCount();
    beginResetModel();
}

void ObservableListModel::endReset()
{
    endResetModel();
    // A reset from 5 rows to 5 others sends modelReset but no countChanged.
    if (rowCount() != m_countBefore)
        Q_EMIT countChanged();
}
