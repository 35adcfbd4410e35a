#pragma once

#include "model/ObservableListModel.h"
#include "model/RecordLabel.h"

#include <QList>

#include <memory>
#include <type_traits>

// An observable list of shared records. The list holds the records themselves, so a
// change made through any holder of a record is seen by all; every change of the
// list's content notifies its observers.
template <class T> class RecordListModel : public ObservableListModel
{
public:
    using Record = std::shared_ptr<T>;

    explicit RecordListModel(QObject *parent = nullptr) : ObservableListModel(parent) { }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Record &record = m_records.at(index.row());
        if (!record)
            return {};
        if (role == Qt::DisplayRole)
            return RecordLabel::of(*record);
        if (role == RecordRole) {
            if constexpr (std::is_base_of_v<QObject, T>)
                return QVariant::fromValue(static_cast<QObject *>(record.get()));
            else
                return QVariant::fromValue(*record);
        }
        return {};
    }

    qsizetype size() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }
    const Record &at(qsizetype row) const { return m_records.at(row); }
    const QList<Record> &records() const { return m_records; }
    qsizetype indexOf(const Record &record) const { return m_records.indexOf(record); }
    auto begin() const { return m_records.cbegin(); }
    auto end() const { return m_records.cend(); }

    void append(Record record) { insert(m_records.size(), std::move(record)); }

    // Adds all in one notification.
    void appendRecords(const QList<Record> &records)
    {
        if (records.isEmpty())
            return;
        const int first = int(m_records.size());
        beginInsert(first, first + int(records.size()) - 1);
        m_records.append(records);
        endInsert();
    }

    void insert(qsizetype row, Record record)
    {
        beginInsert(int(row), int(row));
        m_records.insert(row, std::move(record));
        endInsert();
    }

    // Puts another record at a row (dataChanged for that row).
    void replace(qsizetype row, Record record)
    {
        m_records[row] = std::move(record);
        const QModelIndex changed = index(int(row));
        Q_EMIT dataChanged(changed, changed);
    }

    void removeAt(qsizetype row)
    {
        beginRemove(int(row), int(row));
        m_records.removeAt(row);
        endRemove();
    }

    bool removeOne(const Record &record)
    {
        const qsizetype row = m_records.indexOf(record);
        if (row < 0)
            return false;
        removeAt(row);
        return true;
    }

    // Empties the list; observers see a reset even when it was empty already.
    void clear() { setRecords({}); }

    // Replaces the whole content in one reset.
    void setRecords(QList<Record> records)
    {
        beginReset();
        m_records = std::move(records);
        endReset();
    }

private:
    QList<Record> m_records;
};
