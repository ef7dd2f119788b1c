#pragma once
// A mediator stands between a view and the application: the mediation binder makes one when a view
// of its bound type registers with the context (injected, its view among the candidates for its
// marked fields), calls OnRegister, and calls OnRemove when the view goes.
namespace ioc {

class View;

class Mediator {
  public:
    virtual ~Mediator() = default;
    virtual void OnRegister() {}
    virtual void OnRemove() {}
    View* view() const { return _view; }

  private:
    friend class MediationBinder;
    View* _view = nullptr;
};

}  // namespace ioc
