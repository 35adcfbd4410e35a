// Searching 100,000 contacts by name as the contacts' list does (active only, without
// letter case), against a plain QString::contains over the same names. Reports records per
// second (items_per_second); the case-insensitive literal search is the reference. Last, the
// whole contacts' screen opened, painted and searched on the same 100,000.
#include "model/VelquorModel.h"
#include "toolkit/ViewNavigator.h"
#include "view/ManagementFilterModel.h"
#include "view/ManagementSearch.h"
#include "view/employee/EmployeeManagement.h"
#include "vo/EmployeeVo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QListView>
#include <QString>

#include <memory>

namespace {
constexpr int recordCount = 100000;

const QList<std::shared_ptr<EmployeeVo>> &contacts()
{
    static const QList<std::shared_ptr<EmployeeVo>> list = [] {
        const QStringList first{QStringLiteral("Anna"), QStringLiteral("Bob"), QStringLiteral("Chloe"),
            QStringLiteral("Dmitri"), QStringLiteral("Elena"), QStringLiteral("Farid"),
            QStringLiteral("Grace"), QStringLiteral("Hiro"), QStringLiteral("Ines"), QStringLiteral("JOANNE"),
            QStringLiteral("Kofi"), QStringLiteral("Lena")};
        const QStringList last{QStringLiteral("Smith"), QStringLiteral("Stone"), QStringLiteral("Okafor"),
            QStringLiteral("Ivanova"), QStringLiteral("Garcia"), QStringLiteral("Nakamura"),
            QStringLiteral("Meyer"), QStringLiteral("Haddad"), QStringLiteral("O'Brien")};
        QList<std::shared_ptr<EmployeeVo>> records;
        records.reserve(recordCount);
        for (int i = 0; i < recordCount; ++i) {
            auto r = std::make_shared<EmployeeVo>();
            r->setName(first.at(i % first.size()) + u' ' + last.at((i / 7) % last.size()) + u' '
                + QString::number(i));
            r->setIsActive(i % 10 != 0);
            records.append(r);
        }
        return records;
    }();
    return list;
}

// The list's walk: the pattern compiled once for the whole search.
void searchList(benchmark::State &state, const QString &text)
{
    const auto &records = contacts();
    for (auto _ : state) {
        const ManagementSearch search(text, Qt::CaseInsensitive);
        int found = 0;
        for (const auto &r : records)
            found += r->isActive() && search.matches(r->name());
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
}

void BM_Search_Pattern(benchmark::State &state)
{
    searchList(state, QStringLiteral("an+a|jo.*e"));
}
void BM_Search_Plain(benchmark::State &state)
{
    searchList(state, QStringLiteral("ann"));
}
void BM_Search_InvalidPattern(benchmark::State &state)
{
    searchList(state, QStringLiteral("(ann"));
}

// The reference: QString::contains on the same names, letter case ignored.
void BM_Contains_Reference(benchmark::State &state)
{
    const auto &records = contacts();
    const QString text = QStringLiteral("ann");
    for (auto _ : state) {
        int found = 0;
        for (const auto &r : records)
            found += r->isActive() && r->name().contains(text, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
}

// The same pattern with both sides lower-cased per record, as a naive search would: the
// cost the caseless pattern avoids.
void BM_Search_LowerCasedPerRecord(benchmark::State &state)
{
    const auto &records = contacts();
    for (auto _ : state) {
        const QRegularExpression pattern(QStringLiteral("an+a|jo.*e"));
        int found = 0;
        for (const auto &r : records)
            found += r->isActive() && pattern.match(r->name().toLower()).hasMatch();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
}

// The whole search of the list screen: the filter over the model's list re-tested, with the
// mapping of the rows shown.
void BM_FilterModel_Pattern(benchmark::State &state)
{
    EmployeeVoList list;
    list.setRecords(contacts());
    ManagementFilterModel shown;
    shown.setSourceModel(&list);
    for (auto _ : state) {
        const ManagementSearch search(QStringLiteral("an+a|jo.*e"), Qt::CaseInsensitive);
        shown.setTest([&](int row) {
            const auto &r = list.at(row);
            return r->isActive() && search.matches(r->name());
        });
        benchmark::DoNotOptimize(shown.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
}

// The contacts' screen opened on 100,000 contacts (built, laid out and painted once) and
// searched by a pattern from its search field: what a user waits for.
void BM_Screen_OpenAndSearch(benchmark::State &state)
{
    VelquorModel::getInstance()->allGroupEmployees()->setRecords(contacts());
    ViewNavigator navigator;
    navigator.resize(1280, 800);
    navigator.show();
    // A first screen below, as the home screen is.
    navigator.pushView<View>();
    for (auto _ : state) {
        navigator.pushView<EmployeeManagement>();
        navigator.finishTransition();
        auto *screen = static_cast<EmployeeManagement *>(navigator.activeView());
        screen->grab();
        screen->searchCriteria()->setText(QStringLiteral("an+a|jo.*e"));
        screen->employeeSearchHandler();
        screen->list()->grab();
        benchmark::DoNotOptimize(screen->shownRecords()->rowCount());
        navigator.popView();
        navigator.finishTransition();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    VelquorModel::getInstance()->allGroupEmployees()->clear();
}
// The contacts' screen pushed on a first screen (as the home screen is) and on show.
EmployeeManagement *contactsScreenOn(ViewNavigator &navigator)
{
    navigator.resize(1280, 800);
    navigator.show();
    navigator.pushView<View>();
    navigator.pushView<EmployeeManagement>();
    navigator.finishTransition();
    return static_cast<EmployeeManagement *>(navigator.activeView());
}

// The contacts' screen on show, searched as a user narrows a search down and clears it: a text
// that most names hold ("a"), then fewer, then none (every record again). Each step is a tap
// of the search icon; what is measured is the whole sequence, painted.
void BM_Screen_SearchNarrowing(benchmark::State &state)
{
    VelquorModel::getInstance()->allGroupEmployees()->setRecords(contacts());
    ViewNavigator navigator;
    EmployeeManagement *screen = contactsScreenOn(navigator);
    for (auto _ : state) {
        for (const char *text : {"a", "an", "ann", ""}) {
            screen->searchCriteria()->setText(QString::fromLatin1(text));
            screen->employeeSearchHandler();
            screen->list()->grab();
        }
        benchmark::DoNotOptimize(screen->shownRecords()->rowCount());
    }
    VelquorModel::getInstance()->allGroupEmployees()->clear();
}
// The contacts' screen on show, searched, while a reload of the 100,000 contacts arrives: the
// loader empties the model's list and appends the records one by one, each seen by the
// screen's filter and list as it comes.
void BM_Screen_ReloadWhileShown(benchmark::State &state)
{
    EmployeeVoList *list = VelquorModel::getInstance()->allGroupEmployees();
    list->setRecords(contacts());
    ViewNavigator navigator;
    EmployeeManagement *screen = contactsScreenOn(navigator);
    screen->searchCriteria()->setText(QStringLiteral("an+a|jo.*e"));
    screen->employeeSearchHandler();
    for (auto _ : state) {
        list->clear();
        for (const auto &record : contacts())
            list->append(record);
        QCoreApplication::processEvents();
        screen->list()->grab();
        benchmark::DoNotOptimize(screen->shownRecords()->rowCount());
    }
    list->clear();
}
} // namespace

BENCHMARK(BM_Contains_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_Pattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_InvalidPattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_LowerCasedPerRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterModel_Pattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_OpenAndSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_SearchNarrowing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_ReloadWhileShown)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The screen needs widgets; no display is needed to measure them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
