#include "ioc/MediationBinder.h"

#include <exception>

#include "engine/core/Log.h"
#include "ioc/View.h"

namespace ioc {

MediationBinder::~MediationBinder() {
    RemoveAll();
}

void MediationBinder::ViewRegistered(View& view) {
    auto it = bindings_.find(std::type_index(typeid(view)));
    if (it == bindings_.end()) return;
    auto entries = it->second;
    for (auto& entry : entries) {
        try {
            auto mediator = entry.make(injection_, view);
            mediator->view_ = &view;
            attached_.emplace_back(&view, mediator);
            mediator->OnRegister();
        } catch (const std::exception& e) {
            engine::Log::Error("[Mediation] " + entry.name + " failed to register with " + view.name() +
                               ": " + e.what());
        }
    }
}

void MediationBinder::ViewRemoved(View& view) {
    std::vector<std::shared_ptr<Mediator>> removed;
    for (auto it = attached_.begin(); it != attached_.end();) {
        if (it->first == &view) {
            removed.push_back(it->second);
            it = attached_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& m : removed) {
        try {
            m->OnRemove();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[Mediation] OnRemove failed: ") + e.what());
        }
        m->view_ = nullptr;
    }
}

std::vector<Mediator*> MediationBinder::MediatorsOf(const View& view) const {
    std::vector<Mediator*> out;
    for (auto& [v, m] : attached_)
        if (v == &view) out.push_back(m.get());
    return out;
}

void MediationBinder::RemoveAll() {
    auto all = std::move(attached_);
    attached_.clear();
    for (auto& [v, m] : all) {
        try {
            m->OnRemove();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[Mediation] OnRemove failed: ") + e.what());
        }
        m->view_ = nullptr;
    }
}

}  // namespace ioc
