#pragma once

#include "services/ReplyValue.h"

#include <QByteArray>

// What a responder's result receives: the decoded body as `result`.
struct ServiceReply
{
    ReplyValue result;
    int httpStatus = 0;
    QByteArray contentType;
};
