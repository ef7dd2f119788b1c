#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "rx/Disposable.h"

namespace rx {

namespace {
// Holds subscriptions tied to components of its object: all go when the object is destroyed;
// those of a component destroyed on its own go on the next frame.
class DisposeOnDestroy final : public engine::Component {
  public:
    void Hold(engine::Component& owner, Disposable d) {
        items_.push_back({engine::Ref<engine::Component>(owner), d});
    }
    void Update() override {
        std::erase_if(items_, [](Item& i) {
            if (i.owner) return false;
            i.d.Dispose();
            return true;
        });
    }
    void OnDestroy() override {
        auto items = std::move(items_);
        items_.clear();
        for (auto& i : items) i.d.Dispose();
    }

  private:
    struct Item {
        engine::Ref<engine::Component> owner;
        Disposable d;
    };
    std::vector<Item> items_;
};
}  // namespace

const Disposable& Disposable::AddTo(engine::Component& owner) const {
    if (!owner.alive() || owner.gameObject().destroyQueued()) {
        Dispose();
        return *this;
    }
    owner.gameObject().GetOrAddComponent<DisposeOnDestroy>()->Hold(owner, *this);
    return *this;
}

}  // namespace rx
