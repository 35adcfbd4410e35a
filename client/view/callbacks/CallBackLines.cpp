#include "view/callbacks/CallBackLines.h"

#include "view/callbacks/CallBackDisplay.h"

#include <QBrush>
#include <QColor>

CallBackLines::CallBackLines(CallBackVoList *callbacks, QObject *parent)
    : QIdentityProxyModel(parent), m_callbacks(callbacks)
{
    setSourceModel(callbacks);
}

std::shared_ptr<CallBackVo> CallBackLines::callbackAt(int row) const
{
    if (!m_callbacks || row < 0 || row >= m_callbacks->size())
        return {};
    return m_callbacks->at(row);
}

QVariant CallBackLines::data(const QModelIndex &index, int role) const
{
    const auto callback = callbackAt(index.row());
    if (!index.isValid() || !callback)
        return QIdentityProxyModel::data(index, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return CallBackDisplay::message(*callback);
    case Qt::ForegroundRole: {
        const QString color = CallBackDisplay::colorCode(*callback);
        return color.isNull() ? QVariant() : QVariant(QBrush(QColor(color)));
    }
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole:
        return CallBackDisplay::urgencyDescription(*callback);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}
