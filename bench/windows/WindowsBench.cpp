// Opening and closing 10 000 popups through the window signals: request checks, the cache, the
// manager's instant show, the hide (zero-length tween, so it completes on the next frame) and
// the register.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ioc/Context.h"
#include "ioc/ContextView.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/BaseWindowManager.h"
#include "ui/windows/WindowCacheService.h"
#include "ui/windows/WindowsInitializeCommand.h"
#include "ui/windows/WindowsPackageInstaller.h"

using namespace vorsk;

namespace {

// Two window types on one layer let the loop alternate between them, so consecutive requests never
// name the same type.
class BenchPopupA : public BaseWindow {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
};
class BenchPopupB : public BaseWindow {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
};
class BenchManager : public BaseWindowManager {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }
};
// Initialised at namespace scope, so both types are registered before the benchmark runs.
const auto regA = engine::RegisterComponent<BenchPopupA, BaseWindow>("Bench.BenchPopupA");
const auto regB = engine::RegisterComponent<BenchPopupB, BaseWindow>("Bench.BenchPopupB");

class BenchContext : public ioc::Context {
  public:
    using ioc::Context::Context;

  protected:
    void mapBindings() override { WindowsPackageInstaller::Bind(injectionBinder()); }
};

template <class W>
void AddTemplate(WindowCacheService& cache) {
    auto* rect = engine::RectTransform::CreateUIObject(engine::TypeName<W>());
    // Deactivated before the window component is added, so the template is never a window on an
    // active object.
    rect->gameObject().SetActive(false);
    cache.AddWindowTemplate(rect->gameObject().template AddComponent<W>());
}

// Every iteration builds its own engine, context and manager with the clock paused; only the 10
// 000 open and close rounds are timed.
void BM_OpenAndClose10000Popups(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto owned = std::make_unique<engine::Engine>();
        engine::Engine& engine = *owned;
        // This state is static and outlives an engine, so it is reset before the next context is
        // created.
        ioc::Context::ResetFirstContext();
        auto* root = engine::GameObject::Create("App")->AddComponent<ioc::ContextView>();
        auto* context = ioc::Context::Create<BenchContext>(*root);
        auto& binder = context->injectionBinder();
        binder.Create<WindowsInitializeCommand>()->Execute();
        // AddTemplate takes the concrete service, while the binder hands out the interface.
        auto cache = std::dynamic_pointer_cast<WindowCacheService>(binder.GetInstance<IWindowCacheService>());
        AddTemplate<BenchPopupA>(*cache);
        AddTemplate<BenchPopupB>(*cache);
        auto* manager = engine::RectTransform::CreateUIObject("Popups", &root->transform())
                            ->gameObject()
                            .AddComponent<BenchManager>();
        manager->_tweenDuration = 0;
        // One untimed frame over the new objects, before the clock starts.
        engine.Step();
        auto open = binder.GetInstance<OpenWindowSignal>();
        auto close = binder.GetInstance<CloseWindowSignal>();
        auto model = binder.GetInstance<IWindowsModel>();
        state.ResumeTiming();

        int opened = 0;
        for (int i = 0; i < 10000; ++i) {
            auto request =
                (i % 2) ? OpenWindowRequest::For<BenchPopupB>() : OpenWindowRequest::For<BenchPopupA>();
            request->AnimationOptions = AnimationOptions::Instant;
            open->Dispatch(request);
            // Counted straight after the dispatch, when exactly one popup should be open: a failed
            // open adds 0, and one left over from the last round adds 2. The sum is therefore 10
            // 000 when each round works.
            opened += model->GetOpenWindowsCount(WindowLayers::Popup);
            close->Dispatch(WindowLayers::Popup);
            // The hide finishes in this step, so the layer is empty before the next request.
            engine.Step();
        }
        if (opened != 10000 || model->GetOpenWindowsCount(WindowLayers::Popup) != 0)
            state.SkipWithError("a popup did not open or close");

        state.PauseTiming();
        // Destroyed explicitly while the clock is paused; left to the end of the scope, the
        // teardown would be timed.
        owned.reset();
        state.ResumeTiming();
    }
    // One item is a full round: open, close and one frame.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_OpenAndClose10000Popups)->Unit(benchmark::kMillisecond);

}  // namespace
