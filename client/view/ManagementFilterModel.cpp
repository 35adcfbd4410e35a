#include "view/ManagementFilterModel.h"

#include "model/ObservableListModel.h"

namespace {
bool isDeleted(const QObject *record)
{
    return record && !record->property("isActive").toBool();
}
} // namespace

ManagementFilterModel::ManagementFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Model order, never sorted.
    setDynamicSortFilter(true);
}

ManagementFilterModel *ManagementFilterModel::activeOnly(QAbstractItemModel *list, QObject *parent)
{
    auto *shown = new ManagementFilterModel(parent);
    shown->setSourceModel(list);
    shown->setTest([list](int row) {
        const auto *record = list->index(row, 0).data(ObservableListModel::RecordRole).value<QObject *>();
        return record && !isDeleted(record);
    });
    return shown;
}

void ManagementFilterModel::setTest(Test test)
{
    m_test = std::move(test);
    // The rows shown are laid out afresh at once. Filtering anew instead announces each run
    // of rows that leaves or comes back, and the list handles every announcement on its own:
    // a search of 100,000 contacts for "a", where most names hold it and the others lie
    // between them, took a third of a second that way.
    invalidate();
}

bool ManagementFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Only top-level rows are records; anything nested is hidden.
    if (sourceParent.isValid())
        return false;
    return !m_test || m_test(sourceRow);
}

QVariant ManagementFilterModel::data(const QModelIndex &index, int role) const
{
    if (role != DeletedRole && role != Qt::AccessibleTextRole && role != Qt::AccessibleDescriptionRole)
        return QSortFilterProxyModel::data(index, role);
    const auto *record
        = QSortFilterProxyModel::data(index, ObservableListModel::RecordRole).value<QObject *>();
    if (role == Qt::AccessibleDescriptionRole)
        return m_description && record ? QVariant(m_description(*record)) : QVariant();
    const bool deleted = isDeleted(record);
    if (role == DeletedRole)
        return deleted;
    const QString label = QSortFilterProxyModel::data(index, Qt::DisplayRole).toString();
    return deleted ? tr("%1 (deleted)").arg(label) : label;
}
