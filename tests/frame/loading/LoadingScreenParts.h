#pragma once
// A loading screen built in code as the application scene authors it: a group, two bars and the
// command text under one object.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "frame/loading/LoadingScreenView.h"

using namespace vorsk;

inline LoadingScreenView* MakeLoadingScreen(engine::Transform* parent = nullptr, bool withBars = true) {
    auto* go = engine::GameObject::Create("LoadingScreen", parent);
    auto* view = go->AddComponent<LoadingScreenView>();
    view->_canvasGroup = go->AddComponent<engine::CanvasGroup>();
    if (withBars) {
        view->_loadingProgress =
            engine::GameObject::Create("LoadingProgress", &go->transform())->AddComponent<engine::Slider>();
        view->_animateProgress =
            engine::GameObject::Create("AnimateProgress", &go->transform())->AddComponent<engine::Slider>();
    }
    view->_currentCommandText =
        engine::GameObject::Create("CurrentCommand", &go->transform())->AddComponent<engine::Text>();
    return view;
}
