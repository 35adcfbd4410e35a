/*
 * Lets source rows through by a replaceable test; setting a new one runs the filter again over the
 * rows.
 */
#include "view/ManagementFilterModel.h"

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
    // Only top-level rows are records; anything nested is hidden.
    if (sourceParent.isValid())
        return false;
    return !m_test || m_test(sourceRow);
}
