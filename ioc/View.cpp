/*
 * Ties a view to a context: Awake looks for one among the parents, Start tries again with the
 * first context as fallback, and OnDestroy or the destructor undoes it. The _registered flag keeps
 * repeated calls harmless, and the token tells whether the stored context pointer may still be
 * used.
 */
#include "ioc/View.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "ioc/Context.h"

namespace ioc {

View::View() = default;

View::~View() {
    Unregister();
}

void View::Awake() {
    RegisterWithContext(false);
    OnViewAwake();
}

void View::Start() {
    RegisterWithContext();
    OnViewStart();
}

void View::OnDestroy() {
    // Runs before Unregister, while context() can still return the context.
    OnViewDestroy();
    Unregister();
}

Context* View::FindContextFor(const engine::Component& component, bool orFirstContext) {
    for (engine::Transform* t = &component.transform(); t; t = t->parent()) {
        // A ContextView whose context is null is passed over and the climb goes on.
        if (auto* root = t->gameObject().GetComponent<ContextView>())
            if (root->context()) return root->context();
    }
    return orFirstContext ? Context::firstContext() : nullptr;
}

void View::RegisterWithContext(bool orFirstContext) {
    if (_registered) return;
    Context* ctx = FindContextFor(*this, orFirstContext);
    if (!ctx) {
        if (!orFirstContext) return;
        engine::Log::Warning("[Mediation] " + name() + " (" + typeName() +
                             ") found no context to register with");
        return;
    }
    _registered = true;
    _context = ctx;
    _contextToken = ctx->token();
    ctx->AddView(*this);
}

Context* View::context() const {
    return _contextToken.expired() ? nullptr : _context;
}

void View::Unregister() {
    if (!_registered) return;
    _registered = false;
    // Read before the token is reset, because context() returns null once it is.
    Context* ctx = context();
    _context = nullptr;
    _contextToken.reset();
    if (ctx) ctx->RemoveView(*this);
}

}  // namespace ioc
