#include "Transaction.h"

#include "Database.h"
#include "OperationError.h"

Transaction::Transaction(Database &database) : m_database(database)
{
    if (!m_database.transaction())
        throw OperationError::internal(QStringLiteral("The server could not complete the request."));
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_database.rollback();
}

void Transaction::commit()
{
    if (!m_database.commit()) {
        // The storage has rolled it back and logged why.
        m_open = false;
        throw OperationError::internal(QStringLiteral("The server could not complete the request."));
    }
    m_open = false;
}
