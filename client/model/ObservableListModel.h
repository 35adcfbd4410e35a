#pragma once

#include <QAbstractListModel>

// The common face of the model's lists: a list model whose additions, removals and
// emptying reach observers through the usual rowsInserted, rowsRemoved and modelReset
// signals, plus a count that notifies when it changes.
class ObservableListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // The record itself: a QObject * for the observable records, the value for plain ones.
    static constexpr int RecordRole = Qt::UserRole + 1;

    explicit ObservableListModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

protected:
    // Changes go through these so that every change also reports a new count.
    void beginInsert(int first, int last);
    void endInsert();
    void beginRemove(int first, int last);
    void endRemove();
    void beginReset();
    void endReset();

private:
    int m_countBefore = 0;
};
