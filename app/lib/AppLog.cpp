/*
 * Puts log lines out through sinks registered with the engine's log: one for standard error from
 * construction on, and one for a file once OpenFile has succeeded. Both lambdas capture `this`, so
 * the destructor has to take them out before the object goes.
 */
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

AppLog::AppLog(engine::LogLevel stderrLevel) : _stderrLevel(stderrLevel) {
    _stderrSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        // A line below the level still passes while Show is logging in the demo's mode: with the
        // level at Warning, an Info line given to Show appears, a plain Info line does not.
        if (level < _stderrLevel && !(_showing && _showShown)) return;
        std::string line = LogTag(level);
        line.append(text);
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
    });
}

void AppLog::Show(std::string_view text) {
    _showing = true;
    engine::Log::Info(text);
    _showing = false;
}

AppLog::~AppLog() {
    engine::Log::RemoveSink(_stderrSink);
    if (_fileSink) engine::Log::RemoveSink(_fileSink);
}

bool AppLog::OpenFile(const std::string& path) {
    _file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!_file) {
        engine::Log::Warning("Cannot write the log file " + path);
        return false;
    }
    _fileSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        // Flushed per line so the file is complete even when the process dies.
        _file << LogTag(level) << text << '\n' << std::flush;
    });
    return true;
}

}  // namespace app
