/*
 * Drives two text overlays from per-frame updates. The frame-rate monitor averages over an
 * interval before refreshing its text. The console receives log lines through a sink, keeps a
 * bounded queue of them, and marks itself dirty so that Update rebuilds the text after a change
 * instead of every frame.
 */
#include "cheats/overlays/DebugOverlays.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace vorsk {

void FrameRateMonitor::Update() {
    // Unscaled time keeps the measurement independent of game speed.
    _elapsed += engine::Time::unscaledDeltaTime();
    ++_frames;
    if (_elapsed < _refreshSeconds) return;
    // Divides by the time really elapsed, as the last frame usually overshoots the interval: 30
    // frames in 0.5 s give 60 FPS and 16.7 ms.
    _fps = static_cast<float>(_frames) / _elapsed;
    _ms = 1000.0f * _elapsed / static_cast<float>(_frames);
    _elapsed = 0;
    _frames = 0;
    if (_text) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f FPS\n%.1f ms", _fps, _ms);
        _text->SetText(buf);
    }
}

void InGameConsole::Awake() {
    // The sink may outlive a frame's callbacks but not the component.
    _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) { Add(level, text); });
}

void InGameConsole::OnDestroy() {
    // The sink captures this, so it must be removed before the component dies; -1 means none is
    // registered.
    if (_sink >= 0) engine::Log::RemoveSink(_sink);
    _sink = -1;
}

void InGameConsole::Add(engine::LogLevel level, std::string_view text) {
    std::string line;
    if (level == engine::LogLevel::Warning) line = "<color=yellow>";
    if (level == engine::LogLevel::Error) line = "<color=red>";
    line += text;
    if (level != engine::LogLevel::Info) line += "</color>";
    _lines.push_back(std::move(line));
    while (static_cast<int>(_lines.size()) > std::max(1, _maxLines)) _lines.pop_front();
    _dirty = true;
}

void InGameConsole::Scroll(int lines) {
    // The furthest offset still fills the window: 200 lines with 12 visible allow 188.
    const int maxScroll = std::max(0, static_cast<int>(_lines.size()) - _visibleLines);
    _scroll = std::clamp(_scroll + lines, 0, maxScroll);
    _dirty = true;
}

std::string InGameConsole::VisibleText() const {
    const int count = static_cast<int>(_lines.size());
    // _scroll counts lines back from the newest: with 200 lines, 12 visible and a scroll of 5,
    // indices 183 to 194 are shown.
    const int end = std::max(0, count - _scroll);
    const int begin = std::max(0, end - _visibleLines);
    std::string out;
    for (int i = begin; i < end; ++i) {
        if (!out.empty()) out += "\n";
        out += _lines[static_cast<size_t>(i)];
    }
    return out;
}

void InGameConsole::Update() {
    const float wheel = engine::Input::mouseScrollDelta().y;
    // Uses the wheel's direction and ignores its size, so one frame moves at most one line.
    if (wheel != 0) Scroll(wheel > 0 ? 1 : -1);
    if (_dirty && _text) _text->SetText(VisibleText());
    _dirty = false;
}

namespace {
const auto regMonitor = engine::RegisterComponent<FrameRateMonitor>("FrameRateMonitor", [](auto& f) {
    f.Field("_text", &FrameRateMonitor::_text);
    f.Field("_refreshSeconds", &FrameRateMonitor::_refreshSeconds);
});
const auto regConsole = engine::RegisterComponent<InGameConsole>("InGameConsole", [](auto& f) {
    f.Field("_text", &InGameConsole::_text);
    f.Field("_maxLines", &InGameConsole::_maxLines);
    f.Field("_visibleLines", &InGameConsole::_visibleLines);
});
}  // namespace

}  // namespace vorsk
