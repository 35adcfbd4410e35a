// The server's form decoder on any bytes: it never crashes, and whatever it accepts holds no
// NUL and only keys it could name.
#include "FormDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto fields = FormDecoder::decode(body, &error);
    if (!fields) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    for (auto it = fields->cbegin(); it != fields->cend(); ++it) {
        if (it.key().isEmpty() || it.key().contains(QChar(0)) || it.value().contains(QChar(0)))
            std::abort();
    }
    return 0;
}
