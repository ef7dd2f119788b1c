/*
 * Records SDK calls as JSON lines in a size-capped file and defers callbacks to a later frame.
 * Append builds the line, logs it and hands it to the current engine's writer, which opens,
 * rotates and flushes the file as needed. OnNextFrame puts callbacks in a queue that belongs to
 * the current engine and is emptied from its Tick.
 */
#include "outside/EventsFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Storage.h"

namespace outside {

namespace {

// Shared by the writers of all engines and read on each write, so a change applies from the next
// line.
size_t g_maxBytes = EventsFile::kDefaultMaxBytes;

// The open events file of one engine; it follows a change of the data folder.
class EventsWriter {
  public:
    EventsWriter() = default;
    explicit EventsWriter(engine::Engine&) {}
    void Tick() {}

    bool Write(const std::string& path, const std::string& line) {
        if (path != _path || !_out.is_open()) {
            if (!Open(path)) return false;
        }
        // The 1 is the newline. With a cap of 100 and 90 bytes written, a 9-byte line fits and a
        // 10-byte line rotates. An empty file is not rotated, so a line longer than the cap is
        // still written.
        if (_size > 0 && _size + line.size() + 1 > EventsFile::maxBytes()) Rotate();
        _out << line << '\n';
        // Flushing here makes a write error show up in the check below instead of on a later line.
        _out.flush();
        if (!_out) {
            // Written to nowhere: reopen on the next line.
            _out.close();
            return false;
        }
        _size += line.size() + 1;
        return true;
    }

  private:
    bool Open(const std::string& path) {
        _out.close();
        _path = path;
        if (!engine::Storage::EnsureDirectory(engine::DataPaths::Root())) return false;
        // close() on a stream with no open file sets failbit, so leftover state is cleared before
        // opening.
        _out.clear();
        _out.open(path, std::ios::app | std::ios::binary);
        if (!_out) return false;
        std::error_code ec;
        // Starts from the size on disk, so lines from earlier runs count towards the cap.
        const auto size = std::filesystem::file_size(path, ec);
        _size = ec ? 0 : static_cast<size_t>(size);
        return true;
    }

    void Rotate() {
        _out.close();
        std::error_code ec;
        std::filesystem::rename(_path, _path + EventsFile::kPreviousSuffix, ec);
        if (ec) engine::Log::Warning("Cannot keep the previous events file: " + ec.message());
        _out.clear();
        // If the rename failed, the old lines are still in this file, so it is appended to instead
        // of truncated.
        _out.open(_path, ec ? std::ios::app | std::ios::binary : std::ios::trunc | std::ios::binary);
        _size = 0;
    }

    std::ofstream _out;
    std::string _path;
    size_t _size = 0;
};

}  // namespace

std::string EventsFile::filePath() {
    return engine::DataPaths::EventsFile();
}

void EventsFile::SetMaxBytes(size_t bytes) {
    g_maxBytes = bytes ? bytes : kDefaultMaxBytes;
}

size_t EventsFile::maxBytes() {
    return g_maxBytes;
}

void EventsFile::Append(const std::string& sdk, const std::string& call, nlohmann::json fields) {
    nlohmann::json line = nlohmann::json::object();
    line["sdk"] = sdk;
    line["call"] = call;
    line["frame"] = engine::Time::frameCount();
    // A field named sdk, call or frame replaces the value set above. Anything but an object adds
    // nothing to the line.
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = v;
    const std::string text = line.dump();
    engine::Log::Info("[" + sdk + "] " + call + (fields.empty() ? "" : " " + fields.dump()));
    bool written = false;
    if (auto* engine = engine::Engine::Current()) {
        written = engine::EngineService<EventsWriter, engine::FramePhase::Routines>::For(*engine).Write(
            filePath(), text);
    } else {
        // With no engine to keep a writer, the file is opened and closed for this one line.
        EventsWriter once;
        written = once.Write(filePath(), text);
    }
    if (!written) engine::Log::Warning("Cannot record the " + sdk + " call in " + filePath());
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
            // Strictly greater: a callback queued in frame 10 waits until frame 11, even if Tick
            // runs again in frame 10.
            if (engine::Time::frameCount() > it->frame) {
                due.push_back(std::move(it->fn));
                it = _items.erase(it);
            } else {
                ++it;
            }
        }
        // Runs after the scan because a callback may queue another, and growing _items would
        // invalidate the iterator.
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
    // Without a current engine the callback is dropped, not kept for later.
    if (!engine) return;
    engine::EngineService<NextFrameQueue, engine::FramePhase::Routines>::For(*engine).Add(std::move(fn));
}

}  // namespace outside
