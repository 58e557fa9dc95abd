#include "BarChart.h"
#include "ProgressStore.h"
#include "ProgressWindow.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace qvl {
namespace {

const std::string Course = "/courses/quorvel";
constexpr int64_t Today = 20812;

// A year of a learner who studies every day: three lessons listened to, thirty sentences
// dictated, the ones missed put under review.
void FillYear(ProgressStore& store) {
    std::mt19937 random(21);
    for (int64_t day = Today - 364; day <= Today; ++day) {
        const int lesson = static_cast<int>((day - Today + 364) / 4 % 96) + 1;
        for (int k = 0; k < 3; ++k) {
            store.AddListening({Course, 2, lesson + k}, day, 300000 + random() % 600000);
        }
        for (int s = 0; s < 30; ++s) {
            const int percent = static_cast<int>(random() % 101);
            store.AddDictation({Course, 2, lesson},
                               {s, s * 3000, s * 3000 + 2500, day * 86400 + s * 60,
                                "what the learner typed for this sentence", percent, 0});
            if (percent < 90) {
                ReviewItem item;
                item.Lesson = {Course, 2, lesson};
                item.Sentence = s;
                item.Text = "The sentence as it was.";
                item.Card = {{2.3, 5.0}, 1, 0, day, day + 1 + static_cast<int64_t>(random() % 60)};
                store.SaveReview(item);
            }
        }
    }
}

void BM_OpenProgressWindow(benchmark::State& state) {
    // Filled in memory's file system: ten thousand synced transactions on a disk take minutes,
    // and what is timed reads from the page cache either way.
    QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/qvl-progress-XXXXXX")
                                                              : QString());
    ProgressStore store(dir.filePath(QStringLiteral("progress.sqlite")).toStdString());
    FillYear(store);
    for (auto _ : state) {
        ProgressWindow window(&store, Course, nullptr);
        window.Refresh(Today);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.Minutes->Bars().size());
    }
    state.counters["dictations"] = static_cast<double>(30 * 365);
}
BENCHMARK(BM_OpenProgressWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace qvl

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
