#include "ioc/Context.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "ioc/ContextView.h"
#include "ioc/View.h"

namespace ioc {

namespace {
// The one store every context binds into; it lives as long as some context does.
std::shared_ptr<BindingStore> SharedStore() {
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

Context::Context(ContextView* root, ContextStartupFlags flags) : root_(root), flags_(flags) {
    if (!firstContext_) firstContext_ = this;
    injectionBinder_ = std::make_unique<InjectionBinder>(SharedStore(), this);
    commandBinder_ = std::make_unique<CommandBinder>(*injectionBinder_);
    mediationBinder_ = std::make_unique<MediationBinder>(*injectionBinder_);
    BindRoot();
}

Context::~Context() {
    token_.reset();
    for (View* v : views_) {
        v->registered_ = false;
        v->context_ = nullptr;
    }
    mediationBinder_->RemoveAll();
    views_.clear();
    commandBinder_.reset();
    injectionBinder_->RemoveScopeBindings();
    if (firstContext_ == this) firstContext_ = nullptr;
}

engine::GameObject* Context::rootObject() const {
    return root_ ? &root_->gameObject() : nullptr;
}

void Context::BindRoot() {
    if (root_)
        injectionBinder_->Bind<engine::GameObject>(ContextKeys::ContextView).ToValue(root_->gameObject());
}

void Context::Start() {
    if (started_) return;
    started_ = true;
    mapBindings();
    postBindings();
    if (!HasFlag(flags_, ContextStartupFlags::ManualLaunch)) Launch();
}

void Context::AddView(View& view) {
    if (std::find(views_.begin(), views_.end(), &view) != views_.end()) return;
    views_.push_back(&view);
    injectionBinder_->InjectInto(view, typeid(view));
    mediationBinder_->ViewRegistered(view);
}

void Context::RemoveView(View& view) {
    auto it = std::find(views_.begin(), views_.end(), &view);
    if (it == views_.end()) return;
    views_.erase(it);
    mediationBinder_->ViewRemoved(view);
}

ContextView::ContextView() = default;

ContextView::~ContextView() {
    DestroyContext();
}

void ContextView::SetContext(std::unique_ptr<Context> context) {
    context_ = std::move(context);
}

void ContextView::DestroyContext() {
    // Reset before destruction so views looking for a context during it do not find this one.
    auto ctx = std::move(context_);
    ctx.reset();
}

void ContextView::OnDestroy() {
    DestroyContext();
}

}  // namespace ioc
