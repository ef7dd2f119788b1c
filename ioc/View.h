#pragma once
// A view: a component that registers with its context when it starts. The context is the one on
// the nearest object up the transform's parents (the view's own object first) that carries a
// ContextView with a context; when there is none, the first context of the application.
// Registering injects the view's marked fields and attaches its mediators; when the view is
// destroyed its mediators learn of it.
//
// Start and OnDestroy belong to the view machinery; a view's own start code goes in OnViewStart
// (which runs after injection) and its clean-up in OnViewDestroy.
#include <memory>

#include "engine/core/Component.h"
#include "ioc/Inject.h"

namespace ioc {

class Context;

class View : public engine::Component, public Injectable {
public:
    View();
    ~View() override;

    void Start() final;
    void OnDestroy() final;

    // Registers now if the view has not yet (for views that need their injection before Start).
    void RegisterWithContext();
    // The context the view registered with, null when none (or once that context is gone).
    Context* context() const;
    bool registered() const { return registered_; }

    // The context a view on this object would register with.
    static Context* FindContextFor(const engine::Component& component);

protected:
    virtual void OnViewStart() {}
    virtual void OnViewDestroy() {}

private:
    friend class Context;
    void Unregister();
    Context* context_ = nullptr;
    std::weak_ptr<void> contextToken_;
    bool registered_ = false;
};

}  // namespace ioc
