#pragma once

#include "model/VelquorModel.h"

#include <QIdentityProxyModel>

// A callback list as its lines read: the line text, its colour and the urgency in words
// for assistive technology, row for row over the model's list.
class CallBackLines : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit CallBackLines(CallBackVoList *callbacks, QObject *parent = nullptr);

    CallBackVoList *callbacks() const { return m_callbacks; }
    // The callback on a row; none outside the list.
    std::shared_ptr<CallBackVo> callbackAt(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    CallBackVoList *m_callbacks;
};
