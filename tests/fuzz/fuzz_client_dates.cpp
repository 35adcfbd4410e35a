// The client's date reading: any text is a date in years 1 to 9999 or none, and every date it
// reads is written as a text that reads back as the same moment.
#include "utility/LocalDates.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QDateTime parsed = LocalDates::fromWire(text);
    if (!parsed.isValid())
        return 0;
    if (parsed.date().year() < 1 || parsed.date().year() > 9999)
        std::abort();
    const QString written = LocalDates::toWire(parsed);
    if (written.isNull() || LocalDates::fromWire(written) != parsed)
        std::abort();
    return 0;
}
