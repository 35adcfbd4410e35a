// Decoding a large callbacks reply: our decoder into the reply tree and on into records,
// next to a plain pugixml parse of the same bytes (the speed reference).
#include "services/ReplyDecoder.h"
#include "vo/CallBackVo.h"

#include "BenchTable.h"

#include <benchmark/benchmark.h>

#ifdef VELQUOR_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <array>
#include <malloc.h>
#include <unistd.h>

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

// Every text and date-time of every record, each made on this first read.
void readEveryField(const std::vector<std::shared_ptr<CallBackVo>> &records)
{
    for (const auto &record : records) {
        benchmark::DoNotOptimize(record->callbackdate());
        benchmark::DoNotOptimize(record->action());
        benchmark::DoNotOptimize(record->details());
        benchmark::DoNotOptimize(record->comment());
        benchmark::DoNotOptimize(record->assignedOn());
        benchmark::DoNotOptimize(record->createdOn());
        benchmark::DoNotOptimize(record->modifiedOn());
    }
}

// The same, then every text and date of every record read once, as the reminder pass reads every
// due date after a load (a screen reads only the lines it shows): what the deferred fields cost
// when all of them are asked for.
void BM_DecodeAndReadEveryField(benchmark::State &state)
{
    const QByteArray &body = reply();
    for (auto _ : state) {
        std::vector<std::shared_ptr<CallBackVo>> records;
        records.reserve(10000);
        {
            const auto decoded = ReplyDecoder::decode(body, "text/xml; charset=utf-8");
            for (const ReplyValue &item : decoded.value[u"CallBacks"][u"CALLBACK"].items())
                records.push_back(CallBackVo::fromReply(item));
        }
        readEveryField(records);
        state.PauseTiming();
        records.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_DecodeAndReadEveryField)->Unit(benchmark::kMillisecond);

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

namespace {
// Hostile replies of growing size: each must be decoded or refused in time that grows with its
// size alone (compare the time per MB across sizes), in memory a small multiple of it.
QByteArray hostileReply(int kind, qsizetype bytes)
{
    switch (kind) {
    case 0: // a document type declaration with attribute lists: refused as it opens
        return "<!DOCTYPE a [" + QByteArray("<!ATTLIST a b CDATA #IMPLIED>").repeated(bytes / 29) + "]><a/>";
    case 1: // nested content-model parentheses
        return "<!DOCTYPE a [<!ELEMENT a " + QByteArray(bytes, '(') + "]><a/>";
    case 2: // empty elements, the most nodes a byte count allows
        return "<r>" + QByteArray("<a/>").repeated(bytes / 4) + "</r>";
    case 3: // one tag with attributes: refused at the 257th
        return "<r" + QByteArray(" a=\"x\"").repeated(bytes / 6) + "/>";
    default: // nesting: refused at the depth limit
        return QByteArray("<a>").repeated(bytes / 3);
    }
}

void BM_HostileReply(benchmark::State &state)
{
    const QByteArray body = hostileReply(int(state.range(0)), state.range(1) << 20);
    for (auto _ : state) {
        auto decoded = ReplyDecoder::decode(body, "text/xml");
        benchmark::DoNotOptimize(decoded.value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
    state.SetLabel(std::array{
        "doctype", "content model", "empty elements", "attributes", "nesting"}[size_t(state.range(0))]);
}
BENCHMARK(BM_HostileReply)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 8, 60}})->Unit(benchmark::kMillisecond);

size_t residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? size_t(pages[1].toLongLong()) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

// What the process holds for 100,000 decoded callbacks once their reply is gone, next to the
// reply's size: the records as a screen keeps them, with whatever of the reply they keep.
void memoryRow()
{
    malloc_trim(0);
    const size_t before = residentBytes();
    std::vector<std::shared_ptr<CallBackVo>> records;
    qsizetype replySize = 0;
    {
        const QByteArray body = callbacksReply(100000);
        replySize = body.size();
        const auto decoded = ReplyDecoder::decode(body, "text/xml; charset=utf-8");
        if (!decoded.ok) {
            std::printf("P7: the reply was refused: %s\n", qPrintable(decoded.error));
            return;
        }
        records.reserve(100000);
        for (const ReplyValue &item : decoded.value[u"CallBacks"][u"CALLBACK"].items())
            records.push_back(CallBackVo::fromReply(item));
    }
    malloc_trim(0);
    const double held = double(residentBytes() - before);
    BenchTable::row("P7 memory holding 100,000 decoded callbacks (RSS) vs their XML",
        BenchTable::number(held / 1e6, "MB"), BenchTable::number(double(replySize) / 1e6, "MB"),
        held / double(replySize), "<= 2");
    // The same once a screen has read every field of every record (the reply is let go then).
    readEveryField(records);
    malloc_trim(0);
    const double read = double(residentBytes() - before);
    BenchTable::row("P7a the same with every field read", BenchTable::number(read / 1e6, "MB"),
        BenchTable::number(double(replySize) / 1e6, "MB"), read / double(replySize), "-");
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the date reading of the records asks for the local zone
    // Both sides allocate megabytes per parse. Left to itself, the allocator hands large blocks
    // back to the kernel on every free and faults them in again on the next parse; on this
    // virtual machine a page fault costs microseconds at some hours and much less at others,
    // which measured the kernel, not the parsers (pugixml's copy of the reply alone is 1,400
    // pages). Freed memory stays in the process for both.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchTable::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.median("BM_DecodeIntoCallBackRecords");
    const double tree = reporter.median("BM_DecodeReplyTree");
    const double everyField = reporter.median("BM_DecodeAndReadEveryField");
    const double reference = reporter.median("BM_PugixmlParse");
    if (ours > 0 && reference > 0) {
        BenchTable::row("P1 decode 10,000 callbacks into CallBackVo vs pugixml parse",
            BenchTable::number(ours * 1e3, "ms"), BenchTable::number(reference * 1e3, "ms"), ours / reference,
            "<= 2");
        BenchTable::row("P1a decode the same reply into the reply tree vs pugixml parse",
            BenchTable::number(tree * 1e3, "ms"), BenchTable::number(reference * 1e3, "ms"), tree / reference,
            "-");
        if (everyField > 0)
            BenchTable::row("P1b the same, then every text and date of every record read",
                BenchTable::number(everyField * 1e3, "ms"), BenchTable::number(reference * 1e3, "ms"),
                everyField / reference, "-");
    }
    memoryRow();
    return 0;
}
