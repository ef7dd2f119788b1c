#pragma once
// A per-engine service that a higher module creates on first use and that dies with its engine.
// Tests make a fresh engine per case, so module state (running tweens, animators) must not
// outlive the engine it belongs to.
#include <memory>
#include <unordered_map>

#include "engine/core/Engine.h"

namespace engine {

// T is constructed with (Engine&) and ticked in `phase` by T::Tick(). The engine owns the service
// through a hook on FramePhase::Count (a phase that never runs, so the owning closure is never
// copied per frame); the ticking hook holds a plain pointer.
template <class T, FramePhase phase>
class EngineService {
  public:
    static T& For(Engine& engine) {
        auto& map = Map();
        if (auto it = map.find(&engine); it != map.end()) return *it->second;
        auto holder = std::make_shared<Holder>();
        holder->key = &engine;
        holder->service = std::make_unique<T>(engine);
        T* raw = holder->service.get();
        map[&engine] = raw;
        engine.AddPhase(FramePhase::Count, [holder] {});
        engine.AddPhase(phase, [raw] { raw->Tick(); });
        return *raw;
    }
    // The service of the current engine, or null when there is no engine or it has none yet.
    static T* Find() {
        Engine* e = Engine::Current();
        if (!e) return nullptr;
        auto& map = Map();
        auto it = map.find(e);
        return it == map.end() ? nullptr : it->second;
    }
    static T* Current() {
        Engine* e = Engine::Current();
        return e ? &For(*e) : nullptr;
    }

  private:
    struct Holder {
        Engine* key = nullptr;
        std::unique_ptr<T> service;
        ~Holder() { Map().erase(key); }  // before the service itself goes
    };
    static std::unordered_map<Engine*, T*>& Map() {
        static std::unordered_map<Engine*, T*> map;
        return map;
    }
};

}  // namespace engine
