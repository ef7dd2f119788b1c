/*
 * Declares one overall blocking flag beside checks, locks and unlocks that work on single window
 * classes, given by their type index.
 */
#pragma once
// Window blocking while a tutorial runs.
#include <typeindex>
#include <vector>

namespace vorsk {

class IWindowsTutorialModel {
  public:
    virtual ~IWindowsTutorialModel() = default;
    virtual void WindowsBlocked(bool isBlocked) = 0;
    virtual bool IsWindowsBlocked() const = 0;
    virtual bool IsBlocked(std::type_index windowClass) = 0;
    virtual void UnlockWindows(const std::vector<std::type_index>& windowClasses) = 0;
    virtual void BlockWindows(const std::vector<std::type_index>& windowClasses) = 0;
    virtual void BlockAll() = 0;
};

}  // namespace vorsk
