#pragma once
// The window classes to create in advance: entries of the window list file marked LoadOnStart.
#include <functional>
#include <string>

#include "ui/windows/IWindowCacheModel.h"
#include "ui/windows/WindowsConstPath.h"

namespace vorsk {

class WindowCacheModel : public IWindowCacheModel {
  public:
    const std::function<void()>& ModelInitializedEvent() const override { return _modelInitializedEvent; }
    void SetModelInitializedEvent(std::function<void()> e) override { _modelInitializedEvent = std::move(e); }
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize() override;
    std::vector<std::type_index> GetWindowCache() override { return WindowsCache; }

    std::vector<std::type_index> WindowsCache;

    // Parses the list file's text; throws with the reason when it is not a list of entries.
    static std::vector<WindowsResources> Parse(const std::string& text);

  private:
    std::string _filePath = WindowsConstPath::FilePath;
    std::string _fileJson = WindowsConstPath::FileJson;
    std::function<void()> _modelInitializedEvent;
    bool _isInitialized = false;
};

}  // namespace vorsk
