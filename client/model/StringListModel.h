#pragma once

#include "model/ObservableListModel.h"

#include <QStringList>

// An observable list of texts (roles, country names, pick-list entries).
class StringListModel : public ObservableListModel
{
    Q_OBJECT

public:
    explicit StringListModel(QObject *parent = nullptr);
    explicit StringListModel(QStringList strings, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    qsizetype size() const { return m_strings.size(); }
    bool isEmpty() const { return m_strings.isEmpty(); }
    const QString &at(qsizetype row) const { return m_strings.at(row); }
    const QStringList &strings() const { return m_strings; }
    bool contains(const QString &text) const { return m_strings.contains(text); }
    qsizetype indexOf(const QString &text) const { return m_strings.indexOf(text); }
    auto begin() const { return m_strings.cbegin(); }
    auto end() const { return m_strings.cend(); }

    void append(const QString &text);
    void append(const QStringList &texts); // all in one notification
    void insert(qsizetype row, const QString &text);
    void removeAt(qsizetype row);
    // Empties the list; observers see a reset even when it was empty already.
    void clear();
    // Replaces the whole content in one reset.
    void setStrings(QStringList strings);

private:
    QStringList m_strings;
};
