#pragma once
// Two debug overlays the cheat screen switches on and off: a frame-rate monitor in a corner and
// an in-game console with the latest log lines.
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace vorsk {

class FrameRateMonitor : public engine::Component {
  public:
    engine::Ref<engine::Text> _text;
    float _refreshSeconds = 0.5f;

    void Update() override;
    float framesPerSecond() const { return _fps; }
    float frameMilliseconds() const { return _ms; }

  private:
    float _elapsed = 0;
    int _frames = 0;
    float _fps = 0;
    float _ms = 0;
};

class InGameConsole : public engine::Component {
  public:
    engine::Ref<engine::Text> _text;
    int _maxLines = 200;
    int _visibleLines = 12;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // Positive scrolls back towards older lines.
    void Scroll(int lines);
    const std::deque<std::string>& lines() const { return _lines; }
    std::string VisibleText() const;

  private:
    void Add(engine::LogLevel level, std::string_view text);
    std::deque<std::string> _lines;
    int _scroll = 0;
    int _sink = -1;
    bool _dirty = true;
};

}  // namespace vorsk
