#pragma once
// Drops the log lines while it lives, so the sinks (and the terminal) are not what is measured.
#include <string_view>

#include "engine/core/Log.h"

namespace bench {

class QuietLog {
  public:
    QuietLog() : id_(engine::Log::AddSink([](engine::LogLevel, std::string_view) {})) {}
    ~QuietLog() { engine::Log::RemoveSink(id_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    int id_;
};

}  // namespace bench
