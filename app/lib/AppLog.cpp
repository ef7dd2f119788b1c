#include "app/lib/AppLog.h"

#include <cstdio>

namespace app {

const char* LogTag(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info:
            return "[I] ";
        case engine::LogLevel::Warning:
            return "[W] ";
        case engine::LogLevel::Error:
            return "[E] ";
    }
    return "[I] ";
}

AppLog::AppLog(engine::LogLevel stderrLevel) : stderrLevel_(stderrLevel) {
    stderrSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (level < stderrLevel_) return;
        std::string line = LogTag(level);
        line.append(text);
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
    });
}

AppLog::~AppLog() {
    engine::Log::RemoveSink(stderrSink_);
    if (fileSink_) engine::Log::RemoveSink(fileSink_);
}

bool AppLog::OpenFile(const std::string& path) {
    file_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file_) {
        engine::Log::Warning("Cannot write the log file " + path);
        return false;
    }
    fileSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        // Flushed per line so the file is complete even when the process dies.
        file_ << LogTag(level) << text << '\n' << std::flush;
    });
    return true;
}

}  // namespace app
