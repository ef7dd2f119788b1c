/*
 * Forwards open and close requests to the shared CheatPanel; while that pointer is empty, each
 * call logs an error and does nothing else.
 */
#include "cheats/core/Cheats.h"

#include "engine/core/Log.h"

namespace vorsk {

std::shared_ptr<ICheatPanelView> Cheats::CheatPanel;

void Cheats::OpenPanel() {
    if (!CheatPanel) {
        engine::Log::Error("Cheats.OpenPanel: panel ws not set!");
        return;
    }
    CheatPanel->Show();
}

void Cheats::ClosePanel() {
    if (!CheatPanel) {
        engine::Log::Error("Cheats.ClosePanel: panel was not set!");
        return;
    }
    CheatPanel->Hide();
}

}  // namespace vorsk
