// Building the client's records from a decoded reply: 100,000 callbacks, as the
// callback list commands read them. Reports records per second (items_per_second) and
// the heap bytes each record takes.
#include "services/ReplyValue.h"
#include "vo/CallBackVo.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

#include <malloc.h>

#include <memory>

namespace {
constexpr int recordCount = 100000;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// One CALLBACK element with the keys in the order the server writes them. Every leaf
// gets its own text, as the decoder produces them.
ReplyValue callbackElement(int i)
{
    ReplyValue e = ReplyValue::makeRecord();
    auto add = [&e](QStringView key, QString text) {
        e.addMember(key.toString(), ReplyValue::fromText(std::move(text)));
    };
    add(u"CALLBACK_DETAILS_ID", QString::number(100000 + i));
    add(u"EMPLOYEE_ID", QString::number(i % 5000));
    add(u"CALL_BACK_DATE",
        QStringLiteral("2024-%1-%2 %3:%4:0").arg(1 + i % 12).arg(1 + i % 28).arg(i % 24).arg(i % 60));
    add(u"POTENTIAL", QString::number(i % 6));
    add(u"ACTION", i % 3 ? QStringLiteral("No Answer") : QStringLiteral(""));
    add(u"DETAILS", QStringLiteral("Follow up on the quotation sent last week, ask for order %1").arg(i));
    add(u"PRODUCT_ID", QString::number(i % 40));
    add(u"COMMENTS", QStringLiteral("Interested, call again"));
    add(u"ASSIGNED_TO", QString::number(i % 50));
    add(u"ASSIGNED_ON", QStringLiteral("2024-1-15 10:30:0"));
    add(u"IS_ACTIVE", QStringLiteral("true"));
    add(u"CREATED_BY", QString::number(i % 50));
    add(u"CREATED_ON", QStringLiteral("2024-1-15 10:30:0"));
    add(u"MODIFIED_BY", QString::number(i % 50));
    add(u"MODIFIED_ON", QStringLiteral("2024-1-16 8:5:12"));
    return e;
}

ReplyValue callbacksReply()
{
    ReplyValue callbacks = ReplyValue::makeRecord();
    for (int i = 0; i < recordCount; ++i)
        callbacks.addMember(QStringLiteral("CALLBACK"), callbackElement(i));
    ReplyValue root = ReplyValue::makeRecord();
    root.addMember(QStringLiteral("CallBacks"), callbacks);
    return root;
}

QList<std::shared_ptr<CallBackVo>> readAll(const QList<ReplyValue> &items)
{
    QList<std::shared_ptr<CallBackVo>> records;
    records.reserve(items.size());
    for (const ReplyValue &item : items)
        records.append(CallBackVo::fromReply(item));
    return records;
}
} // namespace

// Time to build the records while the reply is alive; bytes_per_record is what the
// records add to the heap then (their texts share the reply's).
static void BM_CallBackVoFromReply(benchmark::State &state)
{
    const ReplyValue reply = callbacksReply();
    const QList<ReplyValue> items = reply[u"CallBacks"][u"CALLBACK"].items();
    double bytesPerRecord = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        QList<std::shared_ptr<CallBackVo>> records = readAll(items);
        bytesPerRecord = double(heapInUse() - before) / double(records.size());
        benchmark::DoNotOptimize(records.data());
        state.PauseTiming();
        records.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * items.size());
    state.counters["bytes_per_record"] = bytesPerRecord;
}
BENCHMARK(BM_CallBackVoFromReply)->Unit(benchmark::kMillisecond);

// What the records keep once the reply is gone: the record, its share of the list and
// the texts it now owns alone.
static void BM_CallBackVoRetained(benchmark::State &state)
{
    double bytesPerRecord = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = heapInUse();
        ReplyValue reply = callbacksReply();
        state.ResumeTiming();
        QList<std::shared_ptr<CallBackVo>> records = readAll(reply[u"CallBacks"][u"CALLBACK"].items());
        state.PauseTiming();
        reply = ReplyValue();
        bytesPerRecord = double(heapInUse() - before) / double(records.size());
        records.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
    state.counters["bytes_per_record"] = bytesPerRecord;
}
BENCHMARK(BM_CallBackVoRetained)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
