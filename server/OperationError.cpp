/*
 * Builds the exception that carries a reply's status and text.
 */
#include "OperationError.h"

OperationError::OperationError(int status, QString message) : m_status(status), m_message(std::move(message))
{ }
