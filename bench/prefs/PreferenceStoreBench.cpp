// Writes and reads per second of the preference store on a real file in /tmp. Each write is a
// committed transaction, so write speed is bounded by the journal, not by the cache.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

/// A store in a fresh folder under /tmp, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = "/tmp/kelvora-prefs-bench-XXXXXX";
        folder_ = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
        log_.setMinimumLevel(engine::LogLevel::Warning);
        store_ = std::make_unique<engine::PreferenceStore>(folder_ + "/prefs.sqlite", log_);
    }
    ~BenchStore() {
        store_.reset();
        if (folder_ != "/tmp") std::filesystem::remove_all(folder_);
    }
    engine::PreferenceStore& store() { return *store_; }

private:
    std::string folder_;
    engine::Log log_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

void SetIntSameKey(benchmark::State& state) {
    BenchStore b;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(b.store().setInt("MONEY1", i++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SetIntSameKey)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void SetStringNewKeys(benchmark::State& state) {
    BenchStore b;
    int i = 0;
    for (auto _ : state) {
        const std::string key = "POWERLEVELAce" + std::to_string(i++) + "1";
        benchmark::DoNotOptimize(b.store().setString(key, "a value of moderate length"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SetStringNewKeys)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void GetIntFromCache(benchmark::State& state) {
    BenchStore b;
    for (int i = 0; i < 1000; ++i) b.store().setInt("HEROLEVEL" + std::to_string(i) + "1", i);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.store().getInt("HEROLEVEL" + std::to_string(i % 1000) + "1"));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetIntFromCache)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
