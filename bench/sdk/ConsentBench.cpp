// Loading a consent record of about 1 MiB (some 48 000 module flags) from the data folder, and
// filling the module map alone with the same keys, at a few sizes so the growth shows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/QuietLog.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Storage.h"
#include "sdk/consent/ConsentData.h"

using namespace vorsk::OrvikSDK;

namespace fs = std::filesystem;

namespace {

// The keys are distinct and have the form RecordOfSize uses, so filling a map with them inserts
// every time and never overwrites.
std::vector<std::string> Keys(size_t count) {
    std::vector<std::string> keys;
    keys.reserve(count);
    for (size_t i = 0; i < count; ++i) keys.push_back("Module_" + std::to_string(i));
    return keys;
}

// A record whose text is at least `bytes` long.
ConsentData RecordOfSize(size_t bytes) {
    ConsentData data;
    data.ApplicableLaw = "GDPR";
    data.ConsentStatus = ConsentData::Status::OPTIN;
    size_t size = 0;
    for (size_t i = 0; size < bytes; ++i) {
        const std::string key = "Module_" + std::to_string(i);
        data.ModuleStatus.Set(key, i % 2 == 0);
        // The length is estimated without writing the record out: a key such as Module_12345
        // counts 12 + 3 + 6 = 21. The law and status fields are not counted.
        size += key.size() + 3 + 6;  // quotes and comma, then "false,"
    }
    return data;
}

void BM_LoadConsentFile(benchmark::State& state) {
    bench::QuietLog quiet;
    const fs::path root = fs::temp_directory_path() / "vorsk-consent-bench";
    fs::remove_all(root);
    // The root must be set before saving, since the save, the size query and the loads all resolve
    // their path under it.
    engine::DataPaths::SetRoot(root.string());
    const ConsentData written = RecordOfSize(1 << 20);
    if (!ConsentFileManager::SaveConsent(written)) {
        state.SkipWithError("cannot write the consent file");
        return;
    }
    const auto fileBytes = fs::file_size(ConsentFileManager::FullPath());
    for (auto _ : state) {
        // A new record for each pass, so the count checked below comes from this load and not from
        // an earlier one.
        ConsentData read;
        ConsentFileManager::LoadConsent(read);
        benchmark::DoNotOptimize(read.ModuleStatus.size());
        // Only the number of flags is compared, not their values. SkipWithError does not leave the
        // loop by itself, hence the break.
        if (read.ModuleStatus.size() != written.ModuleStatus.size()) {
            state.SkipWithError("the record did not load whole");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(fileBytes);
    state.counters["modules"] = static_cast<double>(written.ModuleStatus.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes));
    fs::remove_all(root);
}
BENCHMARK(BM_LoadConsentFile)->Unit(benchmark::kMillisecond);

// The keys are built outside the loop, but creating and destroying the map is part of the measured
// time.
void BM_ConsentsMapSet(benchmark::State& state) {
    const auto keys = Keys(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        ConsentsMap map;
        for (const auto& key : keys) map.Set(key, true);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
}
// Each size is four times the last, so linear growth shows as roughly four times the time per
// step.
BENCHMARK(BM_ConsentsMapSet)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
