/*
 * Connects the loading signals to the loading view and switches the music. Initialize sets the
 * progress range, updates advance it, and hide ends listening before the view goes away.
 */
#include "frame/loading/LoadingScreenMediator.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace vorsk {

void LoadingScreenMediator::OnRegister() {
    if (!View) return;
    // A screen not wanted at start is destroyed before any listener or music is set up.
    if (!View->LoadOnStart) {
        View->DestroyLoadingScreen();
        return;
    }
    if (HideSignal) HideSignal->AddListener(this, &LoadingScreenMediator::OnHide);
    if (UpdateSignal) {
        UpdateSignal->AddListener(this, &LoadingScreenMediator::OnUpdate);
        UpdateSignal->AddListener(this, &LoadingScreenMediator::OnUpdateCommandText);
    }
    if (InitializeSignal) InitializeSignal->AddListener(this, &LoadingScreenMediator::OnInitialize);
    if (Sound) Sound->FadeMusicIn(kLoadingMusic, 0.5f);
}

void LoadingScreenMediator::OnRemove() {
    StopListening();
}

// Runs from both OnHide and OnRemove, so RemoveListener has to accept listeners already removed or
// never added.
void LoadingScreenMediator::StopListening() {
    if (HideSignal) HideSignal->RemoveListener(this, &LoadingScreenMediator::OnHide);
    if (UpdateSignal) {
        UpdateSignal->RemoveListener(this, &LoadingScreenMediator::OnUpdate);
        UpdateSignal->RemoveListener(this, &LoadingScreenMediator::OnUpdateCommandText);
    }
    if (InitializeSignal) InitializeSignal->RemoveListener(this, &LoadingScreenMediator::OnInitialize);
}

void LoadingScreenMediator::OnInitialize(int32_t count) {
    // A count of 5 gives a range of 4, which OnUpdate reaches at cursor 3. Counts of 0 and 1 give
    // 1, so the range is never zero.
    if (View) View->Initialize(static_cast<float>(std::max(1, count - 1)));
}

void LoadingScreenMediator::OnUpdate(int32_t cursor) {
    if (View) View->SetProgress(static_cast<float>(cursor + 1));
}

void LoadingScreenMediator::OnUpdateCommandText(int32_t) {}

void LoadingScreenMediator::OnHide() {
    StopListening();
    if (Sound) Sound->CrossfadeMusic(kMapMusic, 1.5f, false);
    if (View) View->HideLoadingScreen();
}

}  // namespace vorsk
