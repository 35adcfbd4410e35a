// A 100,000-callback report reply from bytes to the fourteen report rows, next to decoding
// the same bytes alone: what the counting adds on top of the decoder.
#include "command/CallBackReportCommand.h"
#include "services/ReplyDecoder.h"
#include "view/reporting/ReportVo.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

namespace {
constexpr int callbacks = 100000;

// Shaped as the server writes a report: four fields a callback, the outcome absent while none
// is recorded. Most have an outcome; a quarter are open, due before or after "now"; a few carry
// texts the report does not count.
QByteArray reportReply()
{
    const QStringList &types = CallBackReportCommand::rowTypes();
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CallBacks>";
    xml.reserve(callbacks * 150);
    for (int i = 0; i < callbacks; ++i) {
        xml += "<CALLBACK><CALLBACK_DETAILS_ID>" + QByteArray::number(i + 1) + "</CALLBACK_DETAILS_ID>";
        xml += "<CALL_BACK_DATE>2024-3-" + QByteArray::number(i % 28 + 1) + ' ' + QByteArray::number(i % 24)
            + ':' + QByteArray::number(i % 60) + ":0</CALL_BACK_DATE>";
        if (i % 4 != 0) {
            const QByteArray action = i % 41 == 0 ? QByteArray("no answer") : types.at(i % 12).toUtf8();
            xml += "<ACTION>" + action + "</ACTION>";
        }
        xml += "<ASSIGNED_TO>" + QByteArray::number(i % 9 + 2) + "</ASSIGNED_TO></CALLBACK>";
    }
    xml += "</CallBacks>";
    return xml;
}

const QByteArray &reply()
{
    static const QByteArray body = reportReply();
    return body;
}

const QDateTime now(QDate(2024, 3, 14), QTime(10, 30));

void BM_ReportDecodeOnly(benchmark::State &state)
{
    const QByteArray &body = reply();
    for (auto _ : state) {
        auto decoded = ReplyDecoder::decode(body, "text/xml; charset=utf-8");
        if (!decoded.ok)
            state.SkipWithError(qPrintable(decoded.error));
        benchmark::DoNotOptimize(decoded.value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_ReportDecodeOnly)->Unit(benchmark::kMillisecond);

void BM_ReportDecodeAndCount(benchmark::State &state)
{
    const QByteArray &body = reply();
    for (auto _ : state) {
        const auto decoded = ReplyDecoder::decode(body, "text/xml; charset=utf-8");
        const auto rows = CallBackReportCommand::countRows(decoded.value, now);
        if (rows.size() != 14)
            state.SkipWithError("not fourteen rows");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_ReportDecodeAndCount)->Unit(benchmark::kMillisecond);

// The counting alone, over a reply decoded once.
void BM_ReportCountOnly(benchmark::State &state)
{
    const auto decoded = ReplyDecoder::decode(reply(), "text/xml; charset=utf-8");
    int counted = 0;
    for (auto _ : state) {
        const auto rows = CallBackReportCommand::countRows(decoded.value, now);
        counted = 0;
        for (const auto &row : rows)
            counted += row->noOfActionType;
        benchmark::DoNotOptimize(counted);
    }
    state.counters["counted"] = counted;
}
BENCHMARK(BM_ReportCountOnly)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the due times are read in the local zone
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf(
        "report reply: %d callbacks, %lld bytes\n", callbacks, static_cast<long long>(reply().size()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
