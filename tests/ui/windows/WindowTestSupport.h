/*
 * Boots a small window system for each test. The fixture creates an engine and a context with the
 * window bindings, runs the boot command, resolves the services, then fills the cache with
 * inactive window templates and, if wanted, adds a Popup manager under the root. Tests send
 * requests through signals taken from the context's binder and read the outcome from the model or
 * the cache, so the fixture never calls the window service directly. The steps of SetUp depend on
 * each other and keep a fixed order.
 */
#pragma once
// A window context with the window package bound, one manager for the Popup layer and templates
// of a few test windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "ioc/Context.h"
#include "ioc/ContextView.h"
#include "ui/windows/BaseOptionsWindow.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/BaseWindowManager.h"
#include "ui/windows/WindowCacheService.h"
#include "ui/windows/WindowDelayService.h"
#include "ui/windows/WindowQueueService.h"
#include "ui/windows/WindowService.h"
#include "ui/windows/WindowsInitializeCommand.h"
#include "ui/windows/WindowsPackageInstaller.h"

using namespace vorsk;

namespace windows_test {

class WindowA : public BaseWindow {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
};
class WindowB : public BaseWindow {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
};
class PanelOptions : public WindowOptions {
  public:
    int value = 0;
};
// Shares nothing with PanelOptions but the base class, so a test can offer options of a type that
// OptionsWindow is not declared with.
class OtherOptions : public WindowOptions {};
class OptionsWindow : public BaseOptionsWindow<PanelOptions> {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
};
class PopupLayerManager : public BaseWindowManager {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
};

class WindowContext : public ioc::Context {
  public:
    using ioc::Context::Context;

  protected:
    void mapBindings() override { WindowsPackageInstaller::Bind(injectionBinder()); }
};

// Counts lines whose whole text equals the argument; a line that merely contains it is not
// counted.
inline int CountOf(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines())
        if (l.text == text) ++n;
    return n;
}

class WindowsFixture : public ::testing::Test {
  protected:
    // Declared first, so it is destroyed last: the log capture and the shared service pointers
    // below are released while the engine still exists.
    engine::Engine engine;
    engine::LogCapture log;
    ioc::ContextView* root = nullptr;
    ioc::Context* context = nullptr;
    // Stays null when WithManager() answers false. Like root and context it is a plain pointer
    // that the fixture never deletes.
    PopupLayerManager* manager = nullptr;
    std::shared_ptr<WindowService> service;
    std::shared_ptr<WindowCacheService> cache;
    std::shared_ptr<WindowQueueService> queue;
    std::shared_ptr<WindowDelayService> delay;
    std::shared_ptr<IWindowsModel> model;
    std::shared_ptr<IWindowsTutorialModel> tutorial;

    // Before the boot command runs (the window list file, say).
    virtual void BeforeBoot() {}
    virtual bool WithManager() const { return true; }

    void SetUp() override {
        ioc::Context::ResetFirstContext();
        root = engine::GameObject::Create("App")->AddComponent<ioc::ContextView>();
        context = ioc::Context::Create<WindowContext>(*root);
        auto& b = context->injectionBinder();
        BeforeBoot();
        b.Create<WindowsInitializeCommand>()->Execute();
        // The binder hands out interfaces. The cast gives null if another implementation is bound,
        // and the assertion below then ends SetUp, in which case the test body does not run.
        service = std::dynamic_pointer_cast<WindowService>(b.GetInstance<IWindowService>());
        cache = std::dynamic_pointer_cast<WindowCacheService>(b.GetInstance<IWindowCacheService>());
        queue = std::dynamic_pointer_cast<WindowQueueService>(b.GetInstance<IWindowQueueService>());
        delay = std::dynamic_pointer_cast<WindowDelayService>(b.GetInstance<IWindowDelayService>());
        model = b.GetInstance<IWindowsModel>();
        tutorial = b.GetInstance<IWindowsTutorialModel>();
        ASSERT_TRUE(service && cache && queue && delay && model && tutorial);
        AddTemplate<WindowA>();
        AddTemplate<WindowB>();
        AddTemplate<OptionsWindow>();
        if (WithManager()) {
            auto* rect = engine::RectTransform::CreateUIObject("Popups", &root->transform());
            manager = rect->gameObject().AddComponent<PopupLayerManager>();
            // Runs one frame after the manager is added, so a test body starts with that frame
            // already behind it.
            engine.Step();
        }
    }

    template <class W>
    W* AddTemplate() {
        auto* rect = engine::RectTransform::CreateUIObject(engine::TypeName<W>());
        // Switched off before the component is added, so the window component never sits on an
        // active object while it is being registered as a template.
        rect->gameObject().SetActive(false);
        W* w = rect->gameObject().template AddComponent<W>();
        cache->AddWindowTemplate(w);
        return w;
    }

    // Only builds the request, so a test can still change its fields before passing it to Open().
    template <class W>
    static OpenWindowRequestPtr Request(AnimationOptions animation = AnimationOptions::Instant,
                                        QueueOptions queueOptions = QueueOptions::None) {
        auto r = OpenWindowRequest::For<W>();
        r->AnimationOptions = animation;
        r->QueueOptions = queueOptions;
        return r;
    }

    void Open(const OpenWindowRequestPtr& r) {
        context->injectionBinder().GetInstance<OpenWindowSignal>()->Dispatch(r);
    }
    void Close(WindowLayers layer) {
        context->injectionBinder().GetInstance<CloseWindowSignal>()->Dispatch(layer);
    }
    // Null when the model has no open Popup window, because dynamic_cast passes a null pointer
    // through.
    BaseWindow* OpenWindow() { return dynamic_cast<BaseWindow*>(model->GetOpenWindows(WindowLayers::Popup)); }
    template <class W>
    W* Instance() {
        IBaseWindow* w = nullptr;
        // The lookup fills w, so it has to stand to the left of the containment check. If either
        // fails, or the window is not a W, the answer is null.
        return cache->TryGetWindow(typeid(W), w) && cache->IsCacheContains(w) ? dynamic_cast<W*>(w) : nullptr;
    }
};

}  // namespace windows_test
