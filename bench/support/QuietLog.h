#pragma once
// Drops the log lines while it lives, so the sinks (and the terminal) are not what is measured.
#include <string_view>

#include "engine/core/Log.h"

namespace bench {

class QuietLog {
  public:
    QuietLog() : _id(engine::Log::AddSink([](engine::LogLevel, std::string_view) {})) {}
    ~QuietLog() { engine::Log::RemoveSink(_id); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    int _id;
};

}  // namespace bench
