/*
 * Builds and ends contexts, and passes their views on to injection and mediation. Contexts share
 * one binding store, in which each context's address is the scope of its own bindings.
 * Construction only sets up the binders; Start then runs the binding hooks and, unless launching
 * is manual, Launch. A ContextView owns its context and ends it with the component.
 */
#include "ioc/Context.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "ioc/ContextView.h"
#include "ioc/View.h"

namespace ioc {

namespace {
// The one store every context binds into; it lives as long as some context does.
std::shared_ptr<BindingStore> SharedStore() {
    // Weak, so this static does not itself keep the bindings; once the old store is freed, the
    // next context gets a fresh one.
    static std::weak_ptr<BindingStore> shared;
    auto store = shared.lock();
    if (!store) {
        store = std::make_shared<BindingStore>();
        shared = store;
    }
    return store;
}
}  // namespace

Context::Context() : Context(nullptr, ContextStartupFlags::Automatic) {}

Context::Context(ContextView* root, bool autoMapping)
    : Context(root, autoMapping ? ContextStartupFlags::Automatic : ContextStartupFlags::ManualMapping) {}

Context::Context(ContextView* root, ContextStartupFlags flags) : _root(root), _flags(flags) {
    if (!firstContext_) firstContext_ = this;
    _injectionBinder = std::make_unique<InjectionBinder>(SharedStore(), this);
    _commandBinder = std::make_unique<CommandBinder>(*_injectionBinder);
    _mediationBinder = std::make_unique<MediationBinder>(*_injectionBinder);
    BindRoot();
}

// The order matters: the token expires first, views are detached before mediators are removed, and
// command runs end while the injection binder they refer to still exists.
Context::~Context() {
    _token.reset();
    for (View* v : _views) {
        v->_registered = false;
        v->_context = nullptr;
    }
    _mediationBinder->RemoveAll();
    _views.clear();
    _commandBinder.reset();
    _injectionBinder->RemoveScopeBindings();
    // No living context is promoted; the next one constructed takes the place.
    if (firstContext_ == this) firstContext_ = nullptr;
}

engine::GameObject* Context::rootObject() const {
    return _root ? &_root->gameObject() : nullptr;
}

void Context::BindRoot() {
    if (_root)
        _injectionBinder->Bind<engine::GameObject>(ContextKeys::ContextView).ToValue(_root->gameObject());
}

void Context::Start() {
    if (_started) return;
    // Set before the hooks, so a Start called from within mapBindings returns at once.
    _started = true;
    mapBindings();
    postBindings();
    if (!HasFlag(_flags, ContextStartupFlags::ManualLaunch)) Launch();
}

void Context::AddView(View& view) {
    if (std::find(_views.begin(), _views.end(), &view) != _views.end()) return;
    _views.push_back(&view);
    // Injection comes first, so the view's fields have been processed when the mediation binder
    // hears of it.
    _injectionBinder->InjectInto(view, typeid(view));
    _mediationBinder->ViewRegistered(view);
}

void Context::RemoveView(View& view) {
    auto it = std::find(_views.begin(), _views.end(), &view);
    if (it == _views.end()) return;
    _views.erase(it);
    _mediationBinder->ViewRemoved(view);
}

ContextView::ContextView() = default;

ContextView::~ContextView() {
    DestroyContext();
}

void ContextView::SetContext(std::unique_ptr<Context> context) {
    _context = std::move(context);
}

// Both OnDestroy and the destructor come here; the later call finds a null pointer and does
// nothing.
void ContextView::DestroyContext() {
    // Reset before destruction so views looking for a context during it do not find this one.
    auto ctx = std::move(_context);
    ctx.reset();
}

void ContextView::OnDestroy() {
    DestroyContext();
}

}  // namespace ioc
