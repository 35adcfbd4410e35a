/*
 * Holds a QStringList and presents it as a flat Qt list model. Each change to the list runs
 * between a begin and an end call of the base class. The single-text append goes through insert
 * and clear goes through setStrings, so the bracketing is written once for each kind of change.
 */
#include "model/StringListModel.h"

StringListModel::StringListModel(QObject *parent) : ObservableListModel(parent) { }

StringListModel::StringListModel(QStringList strings, QObject *parent)
    : ObservableListModel(parent), m_strings(std::move(strings))
{ }

int StringListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is one of the rows, and the rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_strings.size());
}

QVariant StringListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == RecordRole)
        return m_strings.at(index.row());
    return {};
}

void StringListModel::append(const QString &text)
{
    insert(m_strings.size(), text);
}

void StringListModel::append(const QStringList &texts)
{
    // With 3 texts held, an empty batch would announce rows 3 to 2, a range that ends before it
    // starts.
    if (texts.isEmpty())
        return;
    const int first = int(m_strings.size());
    // The last row is inclusive: 2 texts added to 3 are announced as rows 3 to 4.
    beginInsert(first, first + int(texts.size()) - 1);
    m_strings.append(texts);
    endInsert();
}

void StringListModel::insert(qsizetype row, const QString &text)
{
    // The row may run from 0 to the current size; the size itself appends.
    beginInsert(int(row), int(row));
    m_strings.insert(row, text);
    endInsert();
}

void StringListModel::removeAt(qsizetype row)
{
    beginRemove(int(row), int(row));
    m_strings.removeAt(row);
    endRemove();
}

void StringListModel::clear()
{
    setStrings({});
}

void StringListModel::setStrings(QStringList strings)
{
    beginReset();
    m_strings = std::move(strings);
    endReset();
}
