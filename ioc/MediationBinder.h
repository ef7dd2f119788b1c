#pragma once
// The mediation binder: view type -> mediator type.
//
//   mediationBinder.Bind<LoadingScreenView>().To<LoadingScreenMediator>();
//
// The mediator's marked field of the view's type receives the view.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "ioc/InjectionBinder.h"
#include "ioc/Mediator.h"

namespace ioc {

class View;

class MediationBinder {
  public:
    struct Entry {
        std::string name;
        std::shared_ptr<Mediator> (*make)(InjectionBinder&, View&);
    };

    template <class V>
    class Builder {
      public:
        explicit Builder(std::vector<Entry>& list) : _list(list) {}
        template <class M>
        Builder& To() {
            static_assert(std::is_base_of_v<Mediator, M>, "mediators derive from ioc::Mediator");
            _list.push_back(Entry{detail::QualifiedName(typeid(M)), &Make<M>});
            return *this;
        }

      private:
        template <class M>
        static std::shared_ptr<Mediator> Make(InjectionBinder& binder, View& view) {
            Overrides overrides;
            overrides.Add(detail::Unowned(static_cast<V&>(view)));
            return detail::Construct<M>(binder, &overrides);
        }
        std::vector<Entry>& _list;
    };

    explicit MediationBinder(InjectionBinder& injectionBinder) : _injection(injectionBinder) {}
    ~MediationBinder();
    MediationBinder(const MediationBinder&) = delete;
    MediationBinder& operator=(const MediationBinder&) = delete;

    template <class V>
    Builder<V> Bind() {
        static_assert(std::is_base_of_v<View, V>, "mediated views derive from ioc::View");
        return Builder<V>(_bindings[std::type_index(typeid(V))]);
    }
    template <class V>
    void Unbind() {
        _bindings.erase(std::type_index(typeid(V)));
    }
    template <class V>
    bool HasBinding() const {
        return _bindings.count(std::type_index(typeid(V))) > 0;
    }

    // Called by the context when a view registers and when it goes.
    void ViewRegistered(View& view);
    void ViewRemoved(View& view);
    // Mediators attached to `view`, in binding order.
    std::vector<Mediator*> MediatorsOf(const View& view) const;
    // Removes every mediator (the context is going).
    void RemoveAll();

  private:
    InjectionBinder& _injection;
    std::unordered_map<std::type_index, std::vector<Entry>> _bindings;
    std::vector<std::pair<View*, std::shared_ptr<Mediator>>> _attached;
};

}  // namespace ioc
