#pragma once
// Scene-object helpers and small extensions.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace vorsk {

class HelperClass {
  public:
    template <class T>
    static T* GetOrAddComponent(engine::GameObject& go) {
        return go.GetOrAddComponent<T>();
    }
    template <class T>
    static T* GetOrAddComponent(engine::Component& c) {
        return c.gameObject().GetOrAddComponent<T>();
    }

    // The first present, inactive element of the collection (its own flag with activeSelf, else
    // its activity in the hierarchy), or a new one from `create` added to the collection; then
    // re-parented under `parent`, optionally reset to the parent's origin, and activated.
    template <class T>
    static T* GetInactiveOrCreate(std::vector<engine::Ref<T>>& collection, const std::function<T*()>& create,
                                  engine::Transform* parent, bool activeSelf = true,
                                  bool modifyTransform = true) {
        T* found = nullptr;
        for (auto& e : collection) {
            if (!e) continue;
            engine::GameObject& go = e->gameObject();
            bool active = activeSelf ? go.activeSelf() : go.activeInHierarchy();
            if (!active) {
                found = e.get();
                break;
            }
        }
        if (!found) {
            found = create ? create() : nullptr;
            if (!found) return nullptr;
            collection.emplace_back(found);
        }
        found->transform().SetParent(parent, false);
        if (modifyTransform) {
            found->transform().SetLocalScale(engine::Vector3(1, 1, 1));
            found->transform().SetLocalPosition(engine::Vector3(0, 0, 0));
            found->transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
        }
        found->gameObject().SetActive(true);
        return found;
    }
    // The same with a template component copied when none is free.
    template <class T>
    static T* GetInactiveOrCreate(std::vector<engine::Ref<T>>& collection, T& source,
                                  engine::Transform* parent, bool activeSelf = true,
                                  bool modifyTransform = true) {
        std::function<T*()> create = [&source] { return engine::Instantiate(source); };
        return GetInactiveOrCreate(collection, create, parent, activeSelf, modifyTransform);
    }

    // Integer weights, walked from the last key to the first: the first key for which the draw
    // r (0..total-1) is >= the remaining total. None for no keys.
    template <class T>
    static std::optional<T> PickWeighted(const std::vector<std::pair<T, int>>& weights, int r) {
        if (weights.empty()) return std::nullopt;
        int total = 0;
        for (auto& [key, w] : weights) total += w;
        for (auto it = weights.rbegin(); it != weights.rend(); ++it) {
            total -= it->second;
            if (r >= total) return it->first;
        }
        return std::nullopt;
    }
    template <class T>
    static std::optional<T> GetRandomNumber(const std::vector<std::pair<T, int>>& weights) {
        int total = 0;
        for (auto& [key, w] : weights) total += w;
        return PickWeighted(weights, engine::Random::Range(0, total));
    }
    // Float weights, walked from the first key: the first whose running sum reaches r (0..1).
    template <class T>
    static std::optional<T> PickWeighted(const std::vector<std::pair<T, float>>& weights, float r) {
        float sum = 0;
        for (auto& [key, w] : weights) {
            sum += w;
            if (sum >= r) return key;
        }
        return std::nullopt;
    }
    template <class T>
    static std::optional<T> GetRandomNumber(const std::vector<std::pair<T, float>>& weights) {
        return PickWeighted(weights, engine::Random::value());
    }

    static engine::Color MakeGrayscale(const engine::Color& c);
    static void SetGameLayerRecursive(engine::GameObject& object, int layer);
    static bool IsEmailValid(const std::optional<std::string>& text);
    static bool IsDateValid(const std::string& text);
};

// Fluent helpers on pointer-like values.
class CleanCodeExtensions {
  public:
    template <class P, class A>
    static const P& With(const P& obj, A&& action) {
        if (obj) action(obj);
        return obj;
    }
    template <class P, class A>
    static const P& With(const P& obj, A&& action, bool when) {
        if (obj && when) action(obj);
        return obj;
    }
    template <class P, class A, class W>
    requires std::is_invocable_r_v<bool, W>
    static const P& With(const P& obj, A&& action, W&& when) {
        if (obj && when()) action(obj);
        return obj;
    }
    template <class Seq, class A>
    static Seq& ForEach(Seq& sequence, A&& action) {
        for (auto& e : sequence) {
            if constexpr (!std::is_same_v<std::decay_t<A>, std::nullptr_t>) action(e);
        }
        return sequence;
    }
};

}  // namespace vorsk
