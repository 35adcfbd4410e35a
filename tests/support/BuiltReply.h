#pragma once

#include "services/ReplyValue.h"

// The same value built member by member instead of decoded: the readers that take a shortcut on
// a decoded reply must read exactly what they read from the tree it stands for.
inline ReplyValue builtCopy(const ReplyValue &value)
{
    if (value.isText())
        return ReplyValue::fromText(value.text());
    ReplyValue copy = ReplyValue::makeRecord();
    for (const auto &[name, member] : value.members()) {
        for (const ReplyValue &item : member.items())
            copy.addMember(name, builtCopy(item));
    }
    return copy;
}
