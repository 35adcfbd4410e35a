/*
 * Fills a reply's body together with the content type that matches it.
 */
#include "OperationReply.h"

OperationReply OperationReply::text(const QString &message, int status)
{
    OperationReply reply;
    reply.status = status;
    reply.body = message.toUtf8();
    reply.contentType = "text/plain; charset=utf-8";
    return reply;
}

// Leaves the status at 200; the bytes must already be UTF-8.
OperationReply OperationReply::xml(QByteArray document)
{
    OperationReply reply;
    reply.body = std::move(document);
    reply.contentType = "text/xml; charset=utf-8";
    return reply;
}
