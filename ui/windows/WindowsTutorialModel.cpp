/*
 * Treats a window class as blocked unless it is in the unlocked list.
 */
#include "ui/windows/WindowsTutorialModel.h"

#include <algorithm>

namespace vorsk {

// Looks only at the list and ignores _isWindowsBlocked, so an unlisted class is reported as
// blocked even while blocking is off.
bool WindowsTutorialModel::IsBlocked(std::type_index windowClass) {
    return std::find(_unlockedWindows.begin(), _unlockedWindows.end(), windowClass) == _unlockedWindows.end();
}

void WindowsTutorialModel::UnlockWindows(const std::vector<std::type_index>& windowClasses) {
    for (const auto& c : windowClasses)
        if (IsBlocked(c)) _unlockedWindows.push_back(c);
}

void WindowsTutorialModel::BlockWindows(const std::vector<std::type_index>& windowClasses) {
    for (const auto& c : windowClasses) std::erase(_unlockedWindows, c);
}

}  // namespace vorsk
