/*
 * Passes each log line to the registered sinks, and offers a capture object that is itself a sink.
 * The sink list and the id counter are function-local statics, created on first use, so logging
 * works even from another file's static initializer. They are shared by the whole process and
 * accessed here without a lock.
 */
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int& NextId() {
    static int id = 1;
    return id;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enum, cast from an integer for instance.
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    // Copy so a sink may add or remove sinks while it runs.
    auto sinks = Sinks();
    // Because this walks the copy, a sink removed by an earlier one still receives the current
    // line.
    for (auto& s : sinks) s.sink(level, text);
}

int Log::AddSink(Sink sink) {
    int id = NextId()++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

// An unknown id removes nothing.
void Log::RemoveSink(int id) {
    auto& s = Sinks();
    s.erase(std::remove_if(s.begin(), s.end(), [id](const SinkEntry& e) { return e.id == id; }), s.end());
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor has to unregister it. The text is
    // copied because the view need not outlive the call.
    _sink = Log::AddSink([this](LogLevel l, std::string_view t) { _lines.push_back({l, std::string(t)}); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : _lines)
        if (l.level == level) out.push_back(l.text);
    return out;
}
std::vector<std::string> LogCapture::AllTexts() const {
    std::vector<std::string> out;
    for (auto& l : _lines) out.push_back(l.text);
    return out;
}
// Matching is case-sensitive, and an empty fragment matches any line, so it then tells whether
// anything was captured.
bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}
int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace engine
