/*
 * Builds the mediators bound to a view's type when that view registers, keeps each view and
 * mediator pair in _attached, and takes the pairs out when the view goes or the binder is
 * destroyed. A std::exception thrown by one mediator is logged, so the remaining ones still get
 * their turn.
 */
#include "ioc/MediationBinder.h"

#include <exception>

#include "engine/core/Log.h"
#include "ioc/View.h"

namespace ioc {

MediationBinder::~MediationBinder() {
    RemoveAll();
}

void MediationBinder::ViewRegistered(View& view) {
    // The lookup uses the view's runtime type, so a binding made for its base class is not found.
    auto it = _bindings.find(std::type_index(typeid(view)));
    if (it == _bindings.end()) return;
    // A copy, so a mediator that binds or unbinds view types in OnRegister cannot invalidate the
    // loop.
    auto entries = it->second;
    for (auto& entry : entries) {
        try {
            auto mediator = entry.make(_injection, view);
            mediator->_view = &view;
            // Attached before OnRegister: if that throws, the mediator stays listed and still gets
            // OnRemove later. If make throws, nothing is attached.
            _attached.emplace_back(&view, mediator);
            mediator->OnRegister();
        } catch (const std::exception& e) {
            engine::Log::Error("[Mediation] " + entry.name + " failed to register with " + view.name() +
                               ": " + e.what());
        }
    }
}

void MediationBinder::ViewRemoved(View& view) {
    std::vector<std::shared_ptr<Mediator>> removed;
    for (auto it = _attached.begin(); it != _attached.end();) {
        if (it->first == &view) {
            removed.push_back(it->second);
            it = _attached.erase(it);
        } else {
            ++it;
        }
    }
    // The pairs have already left _attached here, but view() stays set until OnRemove returns.
    for (auto& m : removed) {
        try {
            m->OnRemove();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[Mediation] OnRemove failed: ") + e.what());
        }
        m->_view = nullptr;
    }
}

std::vector<Mediator*> MediationBinder::MediatorsOf(const View& view) const {
    std::vector<Mediator*> out;
    for (auto& [v, m] : _attached)
        if (v == &view) out.push_back(m.get());
    return out;
}

void MediationBinder::RemoveAll() {
    auto all = std::move(_attached);
    _attached.clear();
    for (auto& [v, m] : all) {
        try {
            m->OnRemove();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[Mediation] OnRemove failed: ") + e.what());
        }
        m->_view = nullptr;
    }
}

}  // namespace ioc
