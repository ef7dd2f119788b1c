#pragma once
// A context: the bindings of one root scene object. It owns a view onto the shared injection
// binder, a command binder and a mediation binder. Construction and start-up are two steps in C++
// (the binding hook is virtual), so contexts are made with Context::Create:
//
//   auto* ctx = ioc::Context::Create<GameContext>(rootView, ioc::ContextStartupFlags::ManualLaunch);
//   ...
//   ctx->Launch();
//
// Create hands the context to its root view (which owns it), then binds the root object under
// ContextKeys::ContextView, calls mapBindings and postBindings unless mapping is manual, and
// Launch unless launching is manual. The first context created in the application is recorded.
#include <memory>
#include <vector>

#include "ioc/CommandBinder.h"
#include "ioc/InjectionBinder.h"
#include "ioc/MediationBinder.h"

namespace engine {
class GameObject;
}

namespace ioc {

class ContextView;
class View;

enum class ContextStartupFlags : int {
    Automatic = 0,
    ManualMapping = 1,
    ManualLaunch = 2,
};
constexpr ContextStartupFlags operator|(ContextStartupFlags a, ContextStartupFlags b) {
    return static_cast<ContextStartupFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(ContextStartupFlags flags, ContextStartupFlags f) {
    return (static_cast<int>(flags) & static_cast<int>(f)) != 0;
}

class Context {
  public:
    Context();
    explicit Context(ContextView* root, ContextStartupFlags flags = ContextStartupFlags::Automatic);
    Context(ContextView* root, bool autoMapping);
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Makes a context on `root` (which then owns it) and runs the start-up its flags ask for.
    template <class C, class... A>
    static C* Create(ContextView& root, A&&... args);
    // The same for a context the caller owns (a root view may be null).
    template <class C, class... A>
    static std::unique_ptr<C> Make(ContextView* root, A&&... args);

    // The binding step (for manual mapping, called by the owner when it is ready): mapBindings,
    // postBindings, then Launch unless launching is manual.
    void Start();
    virtual void Launch() {}

    InjectionBinder& injectionBinder() { return *_injectionBinder; }
    CommandBinder& commandBinder() { return *_commandBinder; }
    MediationBinder& mediationBinder() { return *_mediationBinder; }
    ContextView* contextView() const { return _root; }
    engine::GameObject* rootObject() const;
    ContextStartupFlags startupFlags() const { return _flags; }
    bool isFirstContext() const { return firstContext_ == this; }

    // The first context created in the application (null once it is gone or after a reset).
    static Context* firstContext() { return firstContext_; }
    static void ResetFirstContext() { firstContext_ = nullptr; }

    // Views: injected when they register, given their mediators, told when they go.
    void AddView(View& view);
    void RemoveView(View& view);
    const std::vector<View*>& views() const { return _views; }
    // Reads as expired once the context is destroyed (held by views).
    std::weak_ptr<void> token() const { return _token; }

  protected:
    virtual void mapBindings() {}
    virtual void postBindings() {}

  private:
    void BindRoot();
    static inline Context* firstContext_ = nullptr;
    ContextView* _root = nullptr;
    ContextStartupFlags _flags = ContextStartupFlags::Automatic;
    std::shared_ptr<int> _token = std::make_shared<int>(0);
    std::unique_ptr<InjectionBinder> _injectionBinder;
    std::unique_ptr<CommandBinder> _commandBinder;
    std::unique_ptr<MediationBinder> _mediationBinder;
    std::vector<View*> _views;
    bool _started = false;
};

}  // namespace ioc

#include "ioc/ContextView.h"

namespace ioc {
template <class C, class... A>
C* Context::Create(ContextView& root, A&&... args) {
    static_assert(std::is_base_of_v<Context, C>);
    auto owned = std::make_unique<C>(&root, std::forward<A>(args)...);
    C* context = owned.get();
    root.SetContext(std::move(owned));
    if (!HasFlag(context->startupFlags(), ContextStartupFlags::ManualMapping)) context->Start();
    return context;
}
template <class C, class... A>
std::unique_ptr<C> Context::Make(ContextView* root, A&&... args) {
    static_assert(std::is_base_of_v<Context, C>);
    auto context = std::make_unique<C>(root, std::forward<A>(args)...);
    if (!HasFlag(context->startupFlags(), ContextStartupFlags::ManualMapping)) context->Start();
    return context;
}
}  // namespace ioc
