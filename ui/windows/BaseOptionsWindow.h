#pragma once
// A window that takes typed options. Options are set once per opening and cleared when the
// window's object becomes inactive, so the next opening can set new ones.
#include <memory>
#include <type_traits>

#include "engine/core/Log.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/WindowClass.h"

namespace vorsk {

template <class TOptions>
class BaseOptionsWindow : public BaseWindow, public IOptionWindow {
    static_assert(std::is_base_of_v<WindowOptions, TOptions>, "options derive from WindowOptions");

  public:
    std::shared_ptr<vorsk::WindowOptions> Options() const override { return _options; }
    void SetOptions(std::shared_ptr<vorsk::WindowOptions> options) override {
        auto typed = std::dynamic_pointer_cast<TOptions>(options);
        if (!typed) {
            engine::Log::Warning("Unexpected type of option. Expected " +
                                 window_class::ShortName(typeid(TOptions)) + " Got " +
                                 (options ? window_class::ShortName(typeid(*options)) : std::string()));
            return;
        }
        if (_options) {
            engine::Log::Warning("Warning! You mustn't rewrite the options");
            return;
        }
        _options = std::move(typed);
    }
    const std::shared_ptr<TOptions>& TypedOptions() const { return _options; }

  protected:
    void OnDisable() override { _options.reset(); }

  private:
    std::shared_ptr<TOptions> _options;
};

}  // namespace vorsk
