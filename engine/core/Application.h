#pragma once
#include <string>

#include "engine/core/Event.h"

namespace engine {

class Application {
public:
    // The project's version text.
    static const char* kVersion;

    const std::string& version() const { return version_; }
    void SetVersion(std::string v) { version_ = std::move(v); }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Seconds before the screen dims; kNeverSleep keeps it on.
    static constexpr int kNeverSleep = -1;
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int t) { sleepTimeout_ = t; }

    // A desktop window counts as the editor (mouse paths); headless as a device (touch paths).
    bool isEditor() const { return isEditor_; }
    void SetIsEditor(bool v) { isEditor_ = v; }
    bool isMobilePlatform() const { return !isEditor_; }
    bool isDebugBuild() const;
    bool isFocused() const { return focused_; }
    bool isPaused() const { return paused_; }

    // Notifications, raised by the app loop or a script.
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);
    void NotifyQuit();
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    Event<> quitting;

    void Quit();
    bool quitRequested() const { return quitRequested_; }
    // Opens the address in the system browser; headless it only logs it.
    void OpenURL(const std::string& url);
    std::string lastOpenedUrl() const { return lastUrl_; }

private:
    std::string version_ = kVersion;
    int targetFrameRate_ = -1;
    int sleepTimeout_ = 0;
    bool isEditor_ = false;
    bool focused_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    std::string lastUrl_;
};

}  // namespace engine
