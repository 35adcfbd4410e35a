#pragma once

#include "model/VelquorModel.h"

#include <QAbstractListModel>
#include <QPointer>

class QTimer;

// A callback list as its lines read: the line text and its two parts, its colour and the
// urgency in words for assistive technology, row for row over the model's list, whose changes
// it passes on.
// A flat list of its own rather than a general proxy: a list view touches every row's
// index when it lays out, and a long list should cost no more than the rows it shows.
class CallBackLines : public QAbstractListModel
{
    Q_OBJECT

public:
    // The line's two parts, as CallBackDisplay names them; no name for a contact not in the
    // model.
    enum Role { ContactNameRole = ObservableListModel::RecordRole + 1, DueTextRole };

    explicit CallBackLines(CallBackVoList *callbacks, QObject *parent = nullptr);

    CallBackVoList *callbacks() const { return m_callbacks; }
    // The callback on a row; none outside the list.
    std::shared_ptr<CallBackVo> callbackAt(int row) const;

    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // The line text names each callback's contact: every line's text may change with the
    // model's contacts list, which may arrive after the callbacks or be reloaded.
    void contactsChanged();
    // The colours follow the clock while the lines are shown: each line drawn notes when its
    // colour changes next, and at the earliest of those moments the lines are drawn again;
    // they are drawn again too as soon as the clock is seen to have gone back.
    void noteColourChange(const QDateTime &at) const;
    void armColourTimer() const;
    void recolourIfDue();

    QPointer<CallBackVoList> m_callbacks;
    mutable QDateTime m_nextColourChange;
    // When the clock was last looked at for the colours.
    mutable QDateTime m_lastLook;
    QTimer *m_colourTimer = nullptr;
};
