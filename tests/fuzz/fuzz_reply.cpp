// The client's reply decoder and record reading on any body: a reply is decoded or refused,
// never crashes, and every record in a decoded one can be read as each kind of record. The
// callbacks are read again after their reply is gone, as the screens read them.
#include "security/vo/UserVO.h"
#include "services/ReplyDecoder.h"
#include "vo/CallBackVo.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"
#include "vo/ProductVo.h"

#include <QMetaProperty>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::vector<std::shared_ptr<CallBackVo>> callbacks;

void readRecords(const ReplyValue &value, int depth)
{
    if (depth > 3)
        return;
    for (const ReplyValue &item : value.items()) {
        if (!item.isRecord())
            continue;
        (void)UserVO::fromReply(item);
        (void)UserVO::fromLoginReply(item);
        if (callbacks.size() < 64)
            callbacks.push_back(CallBackVo::fromReply(item));
        (void)CompanyVo::fromReply(item);
        (void)EmployeeVo::fromReply(item);
        (void)ProductVo::fromReply(item);
        for (const auto &member : item.members())
            readRecords(member.second, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    ReplyDecoder::Limits limits;
    limits.maxBytes = 1024 * 1024;
    limits.maxElements = 20000;
    for (const QByteArray &type :
        {QByteArray(), QByteArray("text/xml; charset=utf-8"), QByteArray("text/plain")}) {
        const ReplyDecoder::Result result
            = ReplyDecoder::decode(body, type, ReplyDecoder::Format::Auto, limits);
        if (result.ok == !result.error.isEmpty())
            std::abort();
        if (result.ok)
            readRecords(result.value, 0);
    }
    for (const auto &callback : callbacks) {
        const QMetaObject *meta = callback->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            (void)meta->property(i).read(callback.get());
    }
    callbacks.clear();
    return 0;
}
