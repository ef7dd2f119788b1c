#pragma once
// A view: a component that registers with its context. The context is the one on the nearest
// object up the transform's parents (the view's own object first) that carries a ContextView with
// a context; when there is none, the first context of the application. A view tries its parents
// when it awakes (so views of a scene are injected before its root launches) and registers at the
// latest when it starts, falling back to the first context then. Registering injects the view's
// marked fields and attaches its mediators; when the view is destroyed its mediators learn of it.
//
// Awake, Start and OnDestroy belong to the view machinery; a view's own code goes in OnViewAwake,
// OnViewStart (which runs after injection) and OnViewDestroy.
#include <memory>

#include "engine/core/Component.h"
#include "ioc/Inject.h"

namespace ioc {

class Context;

class View : public engine::Component, public Injectable {
  public:
    View();
    ~View() override;

    void Awake() final;
    void Start() final;
    void OnDestroy() final;

    // Registers now if the view has not yet; without a context on its parents it uses the first
    // context when `orFirstContext` is set.
    void RegisterWithContext(bool orFirstContext = true);
    // The context the view registered with, null when none (or once that context is gone).
    Context* context() const;
    bool registered() const { return _registered; }

    // The context a view on this object would register with.
    static Context* FindContextFor(const engine::Component& component, bool orFirstContext = true);

  protected:
    virtual void OnViewAwake() {}
    virtual void OnViewStart() {}
    virtual void OnViewDestroy() {}

  private:
    friend class Context;
    void Unregister();
    Context* _context = nullptr;
    std::weak_ptr<void> _contextToken;
    bool _registered = false;
};

}  // namespace ioc
