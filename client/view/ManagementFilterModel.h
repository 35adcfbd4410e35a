#pragma once

#include <QSortFilterProxyModel>

#include <functional>

// The records a management list shows: the model's own list seen through the last search,
// in the model's order, row for row the very records of the model. The test is set only by
// a search; records the model list gains or loses meanwhile are tested as they come.
class ManagementFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    // Whether the record at a row of the source list is shown.
    using Test = std::function<bool(int sourceRow)>;

    // Whether a row's record is deleted (inactive): the list opens with deleted records too, and
    // a row says so, to the eye (the delegate reads this) and to a screen reader (the row's
    // accessible text is its label with " (deleted)").
    static constexpr int DeletedRole = Qt::UserRole + 2;

    explicit ManagementFilterModel(QObject *parent = nullptr);

    // The active records of a model list alone, as the forms offer them to pick: a deleted
    // company, contact or product stays in the model's list for the management screens, but
    // nothing new is to name it. A form that opens on a record still shows what the record
    // names; it is only not offered.
    static ManagementFilterModel *activeOnly(QAbstractItemModel *list, QObject *parent);

    // Applies a new test at once; none shows every record.
    void setTest(Test test);
    // What a row says under its label (its second line), which a screen reader reads as the
    // row's description; none: rows without a second line.
    using Description = std::function<QString(const QObject &record)>;
    void setDescription(Description description) { m_description = std::move(description); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    Test m_test;
    Description m_description;
};
