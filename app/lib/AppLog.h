#pragma once
// Where the app's log lines go: standard error as "[I] text" (filtered by level) and every line
// to the data folder's log file (DataPaths::LogFile()).
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace app {

// "[I] ", "[W] ", "[E] ".
const char* LogTag(engine::LogLevel level);

class AppLog {
  public:
    explicit AppLog(engine::LogLevel stderrLevel);
    ~AppLog();
    AppLog(const AppLog&) = delete;
    AppLog& operator=(const AppLog&) = delete;

    // Starts the file (replacing the previous run's); false, with a warning logged, when it cannot.
    bool OpenFile(const std::string& path);

  private:
    engine::LogLevel _stderrLevel;
    int _stderrSink = 0;
    int _fileSink = 0;
    std::ofstream _file;
};

}  // namespace app
