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

    // The headless demo: standard error shows warnings and the lines given to Show.
    void ShowWarningsAndShownLines() {
        _stderrLevel = engine::LogLevel::Warning;
        _showShown = true;
    }
    // An info line. In the demo standard error shows it among the hidden framework lines: the
    // run's own lines and the game's events.
    void Show(std::string_view text);

  private:
    engine::LogLevel _stderrLevel;
    bool _showShown = false;
    bool _showing = false;
    int _stderrSink = 0;
    int _fileSink = 0;
    std::ofstream _file;
};

}  // namespace app
