// A save-all of every record the game keeps (the player, each tile of the shipped configurations
// and each of their upgrades), next to writing the very same bytes to the same files with plain
// file calls, and with the atomic write alone. SaveAll / PlainWrites is the service's overhead;
// AtomicWrites shows how much of it is the temporary file, the flush and the rename. Every record
// changes in every iteration (two generations, taken in turn), so none is skipped as unchanged.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/Storage.h"
#include "persistence/LocalSaveData.h"
#include "persistence/LocalStorageSaveService.h"

using namespace vorsk;

namespace fs = std::filesystem;

namespace {

struct Record {
    std::string key;
    nlohmann::ordered_json save[2];  // the two generations
};

// Every record the game keeps; fewer means the tile configurations were not found.
constexpr size_t kGameRecords = 43;

std::string AssetsDir() {
    if (const char* env = std::getenv("VORSK_ASSETS"); env && *env) return env;
#ifdef VORSK_BENCH_ASSETS
    return VORSK_BENCH_ASSETS;
#else
    return "assets";
#endif
}

// The game's records, keyed as the models key them, from the tile configurations in the assets.
std::vector<Record> GameRecords() {
    std::vector<Record> records;
    records.push_back({"PlayerModel",
                       {{{"coinsAmount", 123456.5}, {"isFirstLaunch", false}},
                        {{"coinsAmount", 123460.5}, {"isFirstLaunch", false}}}});
    fs::path tiles = fs::path(AssetsDir()) / "Configs" / "Tiles";
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tiles, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
        if (!config.is_object() || !config.contains("nameBuild")) continue;
        std::string name = config["nameBuild"].get<std::string>();
        records.push_back({name, {{{"IndexState", 2}}, {{"IndexState", 3}}}});
        for (const auto& upgrade : config.value("upgradeConfigs", nlohmann::json::array()))
            records.push_back({name + "_" + upgrade.value("iD", std::string()),
                               {{{"LevelUpgrade", 3}}, {{"LevelUpgrade", 4}}}});
    }
    return records;
}

struct Fixture {
    Fixture() : root((fs::temp_directory_path() / "vorsk-saves-bench").string()), records(GameRecords()) {
        fs::remove_all(root);
        fs::create_directories(root);
        service = std::make_unique<LocalStorageSaveService>(root);
        service->Initialize(BuildVersionData(VersionNumber(0, 1, 0), 1));
        for (const auto& r : records) {
            service->OnSaveAll().Add([this, &r] { service->Save(r.save[generation], r.key); });
            for (int g = 0; g < 2; ++g)
                bytes[g].push_back(
                    LocalSaveData::Serialize(service->CurrentBuildVersionData(), 0, r.save[g]));
            paths.push_back(service->FilePath(r.key, ".data"));
        }
    }
    // False, with the benchmark skipped, when the game's records are not all there.
    bool Complete(benchmark::State& state) const {
        if (records.size() >= kGameRecords) return true;
        state.SkipWithError(("only " + std::to_string(records.size()) + " of " +
                             std::to_string(kGameRecords) + " records: no tile configurations under " +
                             AssetsDir() + " (VORSK_ASSETS)")
                                .c_str());
        return false;
    }
    void Next() { generation = 1 - generation; }
    ~Fixture() { fs::remove_all(root); }
    std::string root;
    std::vector<Record> records;
    std::unique_ptr<LocalStorageSaveService> service;
    std::vector<std::string> bytes[2];
    std::vector<std::string> paths;
    int generation = 0;
};

void SetCounters(benchmark::State& state, const Fixture& f) {
    state.counters["records"] = static_cast<double>(f.records.size());
    size_t total = 0;
    for (const auto& b : f.bytes[0]) total += b.size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}

void BM_SaveAll(benchmark::State& state) {
    Fixture f;
    if (!f.Complete(state)) return;
    for (auto _ : state) {
        f.Next();
        f.service->SaveAll(false);
    }
    SetCounters(state, f);
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMicrosecond);

void BM_PlainWrites(benchmark::State& state) {
    Fixture f;
    if (!f.Complete(state)) return;
    for (auto _ : state) {
        f.Next();
        const auto& bytes = f.bytes[f.generation];
        for (size_t i = 0; i < f.paths.size(); ++i) {
            std::ofstream out(f.paths[i], std::ios::binary | std::ios::trunc);
            out.write(bytes[i].data(), static_cast<std::streamsize>(bytes[i].size()));
        }
    }
    SetCounters(state, f);
}
BENCHMARK(BM_PlainWrites)->Unit(benchmark::kMicrosecond);

void BM_AtomicWrites(benchmark::State& state) {
    Fixture f;
    if (!f.Complete(state)) return;
    for (auto _ : state) {
        f.Next();
        const auto& bytes = f.bytes[f.generation];
        for (size_t i = 0; i < f.paths.size(); ++i) engine::Storage::WriteFileAtomic(f.paths[i], bytes[i]);
    }
    SetCounters(state, f);
}
BENCHMARK(BM_AtomicWrites)->Unit(benchmark::kMicrosecond);

}  // namespace
