#include "outside/EventsFile.h"

#include <fstream>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Storage.h"

namespace outside {

std::string EventsFile::filePath() {
    return engine::DataPaths::EventsFile();
}

void EventsFile::Append(const std::string& sdk, const std::string& call, nlohmann::json fields) {
    nlohmann::json line = nlohmann::json::object();
    line["sdk"] = sdk;
    line["call"] = call;
    line["frame"] = engine::Time::frameCount();
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = v;
    const std::string text = line.dump();
    engine::Log::Info("[" + sdk + "] " + call + (fields.empty() ? "" : " " + fields.dump()));
    const std::string& folder = engine::DataPaths::Root();
    if (!engine::Storage::EnsureDirectory(folder)) {
        engine::Log::Warning("Cannot record the " + sdk + " call in " + filePath());
        return;
    }
    std::ofstream out(filePath(), std::ios::app | std::ios::binary);
    out << text << '\n';
    if (!out) engine::Log::Warning("Cannot record the " + sdk + " call in " + filePath());
}

namespace {

class NextFrameQueue {
  public:
    explicit NextFrameQueue(engine::Engine&) {}
    void Add(std::function<void()> fn) { _items.push_back({engine::Time::frameCount(), std::move(fn)}); }
    void Tick() {
        if (_items.empty()) return;
        std::vector<std::function<void()>> due;
        for (auto it = _items.begin(); it != _items.end();) {
            if (engine::Time::frameCount() > it->frame) {
                due.push_back(std::move(it->fn));
                it = _items.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& fn : due) fn();
    }

  private:
    struct Item {
        int64_t frame;
        std::function<void()> fn;
    };
    std::vector<Item> _items;
};

}  // namespace

void OnNextFrame(std::function<void()> fn) {
    auto* engine = engine::Engine::Current();
    if (!engine) return;
    engine::EngineService<NextFrameQueue, engine::FramePhase::Routines>::For(*engine).Add(std::move(fn));
}

}  // namespace outside
