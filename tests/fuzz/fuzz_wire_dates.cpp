// The server's date texts: whatever it reads lies in years 1 to 9999 and reads back the same
// from the wire text and from storage it writes.
#include "WireDate.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto stored = WireDate::storageToWire(text)) {
        if (!WireDate::parse(*stored))
            std::abort();
    }
    (void)WireDate::fromStorage(text);
    const auto parsed = WireDate::parse(text);
    if (!parsed)
        return 0;
    if (parsed->date().year() < 1 || parsed->date().year() > 9999)
        std::abort();
    if (WireDate::parse(WireDate::toWire(*parsed)) != parsed)
        std::abort();
    const QString storage = WireDate::toStorage(*parsed);
    if (WireDate::fromStorage(storage) != parsed
        || WireDate::storageToWire(storage) != WireDate::toWire(*parsed))
        std::abort();
    return 0;
}
