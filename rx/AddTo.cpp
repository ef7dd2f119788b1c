#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "rx/Disposable.h"

namespace rx {

namespace {
// Holds the subscriptions tied to components of its object. They all go, at once, when the
// object is destroyed; those of a component destroyed on its own go at the start of the next
// frame (before any input or update runs).
class DisposeOnDestroy final : public engine::Component {
  public:
    void Hold(engine::Component& owner, Disposable d) {
        _items.push_back({engine::Ref<engine::Component>(owner), d});
    }
    void Sweep() {
        std::erase_if(_items, [](Item& i) {
            if (i.owner) return false;
            i.d.Dispose();
            return true;
        });
    }
    void OnDestroy() override {
        auto items = std::move(_items);
        _items.clear();
        for (auto& i : items) i.d.Dispose();
    }

  private:
    struct Item {
        engine::Ref<engine::Component> owner;
        Disposable d;
    };
    std::vector<Item> _items;
};

class Sweeper {
  public:
    explicit Sweeper(engine::Engine&) {}
    void Add(DisposeOnDestroy* h) { _holders.emplace_back(h); }
    void Tick() {
        std::erase_if(_holders, [](engine::Ref<DisposeOnDestroy>& h) {
            if (!h) return true;
            h->Sweep();
            return false;
        });
    }

  private:
    std::vector<engine::Ref<DisposeOnDestroy>> _holders;
};
using SweepService = engine::EngineService<Sweeper, engine::FramePhase::Input>;
}  // namespace

const Disposable& Disposable::AddTo(engine::Component& owner) const {
    if (!owner.alive() || owner.gameObject().destroyQueued()) {
        Dispose();
        return *this;
    }
    auto* holder = owner.gameObject().GetComponent<DisposeOnDestroy>();
    if (!holder) {
        holder = owner.gameObject().AddComponent<DisposeOnDestroy>();
        SweepService::For(engine::Engine::Get()).Add(holder);
    }
    holder->Hold(owner, *this);
    return *this;
}

}  // namespace rx
