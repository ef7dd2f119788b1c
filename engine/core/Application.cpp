/*
 * Keeps application-wide state and passes its changes on. The focus and pause notifications store
 * the new value before raising their event, so handlers already read the current state. Quit and
 * RequestRestart just record the wish, for the app loop to pick up.
 */
#include "engine/core/Application.h"

#include <spawn.h>

#include <cstdlib>

#include "engine/core/Log.h"

#ifndef VORSK_VERSION
#define VORSK_VERSION "0.1.0"
#endif

extern char** environ;

namespace engine {

const char* Application::kVersion = VORSK_VERSION;

bool Application::isDebugBuild() const {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void Application::NotifyFocus(bool focused) {
    _focused = focused;
    focusChanged.Invoke(focused);
}

void Application::NotifyPause(bool paused) {
    _paused = paused;
    pauseChanged.Invoke(paused);
}

void Application::NotifyQuit() {
    if (_quitNotified) return;
    // Set before the event, so a handler that calls NotifyQuit again returns at once and quitting
    // is raised a single time.
    _quitNotified = true;
    quitting.Invoke();
}

void Application::Quit() {
    _quitRequested = true;
}

void Application::RequestRestart(std::function<void()> between) {
    _restartRequested = true;
    _restartAction = std::move(between);
}

void Application::OpenURL(const std::string& url) {
    _lastUrl = url;
    Log::Info("Open URL: " + url);
    if (!_isEditor) return;
    // Only web addresses are handed to the desktop, as one argument and without a shell.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
    std::string prog = "xdg-open";
    // posix_spawnp expects the program's name first and a null pointer as the end mark.
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
}

}  // namespace engine
