// Reading request fields (whole numbers, truth values, prices, dates) from any decoded form:
// a value is read or refused with a 400, never anything else, and a whole number read is
// exactly its digits.
#include "FormDecoder.h"
#include "OperationError.h"
#include "RequestFields.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto decoded = FormDecoder::decode(body, &error);
    if (!decoded)
        return 0;
    const RequestFields fields(*decoded);
    for (auto it = decoded->cbegin(); it != decoded->cend(); ++it) {
        const QString &key = it.key();
        try {
            if (const auto number = fields.integer(key)) {
                if (QString::number(*number) != it.value())
                    std::abort();
            }
        } catch (const OperationError &refused) {
            if (refused.status() != 400)
                std::abort();
        }
        for (auto read : {+[](const RequestFields &f, const QString &k) { (void)f.truth(k); },
                 +[](const RequestFields &f, const QString &k) { (void)f.real(k); },
                 +[](const RequestFields &f, const QString &k) { (void)f.date(k); },
                 +[](const RequestFields &f, const QString &k) { (void)f.trimmed(k); }}) {
            try {
                read(fields, key);
            } catch (const OperationError &refused) {
                if (refused.status() != 400)
                    std::abort();
            }
        }
    }
    return 0;
}
