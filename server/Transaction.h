#pragma once

class Database;

// One unit of work: rolled back unless commit() succeeded, so an error thrown half-way
// leaves no partial write behind.
class Transaction
{
public:
    explicit Transaction(Database &database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Throws OperationError 500 when the commit fails: the write is then not acknowledged.
    void commit();

private:
    Database &m_database;
    bool m_open = false;
};
