// The my-callbacks screen over long lists: the time from a filled model list to the first
// paint of the screen, at 1,000 and at 100,000 callbacks (lines are painted only while
// visible, so the two should be close); and the reminder scan after a load of 100,000
// callbacks, with 5,000 contacts to name.
#include "command/VelquorCommand.h"
#include "controller/VelquorController.h"
#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "toolkit/ViewNavigator.h"
#include "toolkit/core/Clock.h"
#include "utility/CallBackReminders.h"
#include "view/callbacks/CallBackView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <memory>

namespace {
const QDateTime now(QDate(2030, 3, 5), QTime(9, 0));
constexpr int contactCount = 5000;

// The screen's load on opening goes nowhere: the list is already filled.
class NoLoad : public VelquorCommand
{
public:
    void execute(const VelquorEvent &) override { }
    void result(const ServiceReply &) override { }
    void fault(const ServiceFault &) override { }
};

void fill(int callbacks)
{
    VelquorModel *model = VelquorModel::getInstance();
    model->resetToInitialState();
    QList<std::shared_ptr<EmployeeVo>> contacts;
    for (int i = 1; i <= contactCount; ++i) {
        auto c = std::make_shared<EmployeeVo>();
        c->setEmployeeID(i);
        c->setName(QStringLiteral("Contact %1").arg(i));
        contacts.append(c);
    }
    model->allGroupEmployees()->appendRecords(contacts);
    QList<std::shared_ptr<CallBackVo>> list;
    for (int i = 0; i < callbacks; ++i) {
        auto c = std::make_shared<CallBackVo>();
        c->setCallBackID(i + 1);
        c->setEmployee_id(1 + i % contactCount);
        // Spread over a month around now; a handful fall inside the reminder window.
        c->setCallbackdate(now.addSecs(qint64(i % 43200) * 60 - 7 * 24 * 3600));
        list.append(c);
    }
    model->allmyCallBacks()->appendRecords(list);
}

void BM_FirstPaint(benchmark::State &state)
{
    fill(int(state.range(0)));
    Clock::setFixed(now);
    ViewNavigator navigator;
    navigator.resize(1280, 800);
    navigator.show();
    VelquorModel::getInstance()->setCurrentView(&navigator);
    for (auto _ : state) {
        navigator.pushView<CallBackView>();
        navigator.finishTransition();
        // Renders the whole window as a first paint does.
        const QPixmap picture = navigator.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        state.PauseTiming();
        navigator.popView();
        navigator.finishTransition();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    VelquorModel::getInstance()->setCurrentView(nullptr);
    Clock::reset();
}
BENCHMARK(BM_FirstPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReminderScan(benchmark::State &state)
{
    fill(int(state.range(0)));
    const VelquorModel *model = VelquorModel::getInstance();
    qsizetype reminders = 0;
    for (auto _ : state) {
        const auto due
            = CallBackReminders::remindersDue(model->allmyCallBacks(), model->allGroupEmployees(), now);
        reminders = due.size();
        benchmark::DoNotOptimize(reminders);
    }
    state.counters["reminders"] = double(reminders);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReminderScan)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VelquorController::getInstance()->addCommand<NoLoad>(VelquorEvent::LOAD_MY_CALLBACK_EVENT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
