// Decoding a large callbacks reply: our decoder into the reply tree and on into records,
// next to a plain pugixml parse of the same bytes (the speed reference).
#include "services/ReplyDecoder.h"
#include "vo/CallBackVo.h"

#include <benchmark/benchmark.h>

#ifdef VELQUOR_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace {
// As the server writes it: every key, free texts that differ from record to record, one
// with a reference in it.
QByteArray callbacksReply(int count)
{
    static const char *const actions[] = {"No Answer", "Call Rescheduled", "Not Interested", "Order Placed"};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CallBacks>";
    for (int i = 1; i <= count; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "<CALLBACK><CALLBACK_DETAILS_ID>" + n + "</CALLBACK_DETAILS_ID><EMPLOYEE_ID>"
            + QByteArray::number(i % 500 + 1) + "</EMPLOYEE_ID><CALL_BACK_DATE>2024-"
            + QByteArray::number(i % 12 + 1) + "-" + QByteArray::number(i % 28 + 1) + " "
            + QByteArray::number(i % 24) + ":" + QByteArray::number(i % 60) + ":"
            + QByteArray::number(i * 7 % 60) + "</CALL_BACK_DATE><POTENTIAL>" + QByteArray::number(i % 5)
            + "</POTENTIAL><ACTION>" + actions[i % 4]
            + "</ACTION><DETAILS>Ask about the spring offer &amp; the delivery dates, order " + n
            + "</DETAILS><PRODUCT_ID>" + QByteArray::number(i % 40 + 1) + "</PRODUCT_ID><COMMENTS>Called "
            + QByteArray::number(i % 9) + " times, asked to call back</COMMENTS><ASSIGNED_TO>8</ASSIGNED_TO>"
            + "<ASSIGNED_ON>2024-3-" + QByteArray::number(i % 28 + 1) + " 10:" + QByteArray::number(i % 60)
            + ":0</ASSIGNED_ON><USER_ID>" + QByteArray::number(i % 3 ? 8 : 0)
            + "</USER_ID><IS_ACTIVE>true</IS_ACTIVE><CREATED_BY>4</CREATED_BY><CREATED_ON>2024-2-"
            + QByteArray::number(i % 28 + 1) + " 16:45:" + QByteArray::number(i % 60)
            + "</CREATED_ON><MODIFIED_BY>4</MODIFIED_BY><MODIFIED_ON>2024-2-29 8:"
            + QByteArray::number(i % 60) + ":0</MODIFIED_ON></CALLBACK>";
    }
    xml += "</CallBacks>";
    return xml;
}

const QByteArray &reply()
{
    static const QByteArray body = callbacksReply(10000);
    return body;
}

void BM_DecodeReplyTree(benchmark::State &state)
{
    const QByteArray &body = reply();
    for (auto _ : state) {
        auto decoded = ReplyDecoder::decode(body, "text/xml; charset=utf-8");
        benchmark::DoNotOptimize(decoded.value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_DecodeReplyTree)->Unit(benchmark::kMillisecond);

// The tokenizer alone, to tell its share from the tree building.
void BM_StreamReaderScan(benchmark::State &state)
{
    const QByteArray &body = reply();
    for (auto _ : state) {
        QXmlStreamReader xml(body);
        qint64 tokens = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_StreamReaderScan)->Unit(benchmark::kMillisecond);

void BM_DecodeIntoCallBackRecords(benchmark::State &state)
{
    const QByteArray &body = reply();
    for (auto _ : state) {
        const auto decoded = ReplyDecoder::decode(body, "text/xml; charset=utf-8");
        std::vector<std::shared_ptr<CallBackVo>> records;
        records.reserve(10000);
        for (const ReplyValue &item : decoded.value[u"CallBacks"][u"CALLBACK"].items())
            records.push_back(CallBackVo::fromReply(item));
        if (records.size() != 10000)
            state.SkipWithError("wrong number of records");
        benchmark::DoNotOptimize(records.data());
        // Dropping the records is the screen's business, later; the decode ends here.
        state.PauseTiming();
        records.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_DecodeIntoCallBackRecords)->Unit(benchmark::kMillisecond);

#ifdef VELQUOR_HAVE_PUGIXML
void BM_PugixmlParse(benchmark::State &state)
{
    const QByteArray &body = reply();
    for (auto _ : state) {
        pugi::xml_document doc;
        const auto ok = doc.load_buffer(body.constData(), size_t(body.size()));
        if (!ok)
            state.SkipWithError("pugixml refused the reply");
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
#endif
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the date reading of the records asks for the local zone
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
