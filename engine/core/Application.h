#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class Application {
  public:
    // The project's version text.
    static const char* kVersion;

    const std::string& version() const { return _version; }
    void SetVersion(std::string v) { _version = std::move(v); }

    int targetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    // Seconds before the screen dims; kNeverSleep keeps it on.
    static constexpr int kNeverSleep = -1;
    int sleepTimeout() const { return _sleepTimeout; }
    void SetSleepTimeout(int t) { _sleepTimeout = t; }

    // A desktop window counts as the editor (mouse paths); headless as a device (touch paths).
    bool isEditor() const { return _isEditor; }
    void SetIsEditor(bool v) { _isEditor = v; }
    bool isMobilePlatform() const { return !_isEditor; }
    bool isDebugBuild() const;
    bool isFocused() const { return _focused; }
    bool isPaused() const { return _paused; }

    // Notifications, raised by the app loop or a script.
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);
    void NotifyQuit();
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    Event<> quitting;

    void Quit();
    bool quitRequested() const { return _quitRequested; }
    // Ends this run of the game and starts it afresh in the same process (the app loop does it):
    // `between` runs once the old engine is gone and before the new one boots.
    void RequestRestart(std::function<void()> between);
    bool restartRequested() const { return _restartRequested; }
    std::function<void()> TakeRestartAction() { return std::move(_restartAction); }
    // Opens the address in the system browser; headless it only logs it.
    void OpenURL(const std::string& url);
    std::string lastOpenedUrl() const { return _lastUrl; }

  private:
    std::string _version = kVersion;
    int _targetFrameRate = -1;
    int _sleepTimeout = 0;
    bool _isEditor = false;
    bool _focused = true;
    bool _paused = false;
    bool _quitRequested = false;
    bool _quitNotified = false;
    bool _restartRequested = false;
    std::function<void()> _restartAction;
    std::string _lastUrl;
};

}  // namespace engine
