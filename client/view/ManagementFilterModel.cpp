#include "view/ManagementFilterModel.h"

#include "model/ObservableListModel.h"

ManagementFilterModel::ManagementFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Model order, never sorted.
    setDynamicSortFilter(true);
}

void ManagementFilterModel::setTest(Test test)
{
    m_test = std::move(test);
    invalidateFilter();
}

bool ManagementFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (sourceParent.isValid())
        return false;
    return !m_test || m_test(sourceRow);
}

QVariant ManagementFilterModel::data(const QModelIndex &index, int role) const
{
    if (role != DeletedRole && role != Qt::AccessibleTextRole)
        return QSortFilterProxyModel::data(index, role);
    const auto *record
        = QSortFilterProxyModel::data(index, ObservableListModel::RecordRole).value<QObject *>();
    const bool deleted = record && !record->property("isActive").toBool();
    if (role == DeletedRole)
        return deleted;
    const QString label = QSortFilterProxyModel::data(index, Qt::DisplayRole).toString();
    return deleted ? tr("%1 (deleted)").arg(label) : label;
}
