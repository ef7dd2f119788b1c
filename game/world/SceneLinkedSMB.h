/*
 * Splits the animator's enter, update and exit calls for a state into finer hooks, which do
 * nothing until a subclass overrides them. Two flags carry the progress of a visit from one update
 * to the next: enter clears the first, exit clears the second, and the update sets both. The hooks
 * are not handed the linked components; a subclass asks Linked() for them, so Initialise has to
 * have run for a component before a hook can reach it.
 */
#pragma once
// Animation-state behaviours linked to scene components. A behaviour lives in the controller
// asset and cannot reference scene objects, so scene components register with every linked
// behaviour of their animator, and the behaviour forwards refined callbacks to them: after the
// entry transition (post-enter), before the exit transition (pre-exit), while transitioning in or
// out, and the plain enter and exit.
#include <algorithm>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Object.h"

namespace vorsk {

// The plain callbacks are closed so that only the linked ones below are used.
class SealedSMB : public engine::StateMachineBehaviour {
  public:
    using engine::StateMachineBehaviour::OnStateEnter;
    using engine::StateMachineBehaviour::OnStateExit;
    using engine::StateMachineBehaviour::OnStateUpdate;
    // Final and empty, so a subclass that overrides the form without a playable fails to compile.
    // The using lines above keep the other overloads visible, which these declarations would
    // otherwise hide.
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) final {}
    void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) final {}
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) final {}
};

template <class T>
class SceneLinkedSMB : public SealedSMB {
  public:
    using Info = engine::AnimatorStateInfo;
    using Playable = engine::AnimatorControllerPlayable;

    // Links `linkedComponent` to every such behaviour on the animator, then starts each.
    static void Initialise(engine::Animator& animationController, T* linkedComponent) {
        // OnStart runs on every call, even when Add left the list unchanged because the component
        // was null or already linked.
        for (auto* b : animationController.GetBehaviours<SceneLinkedSMB<T>>()) {
            b->Add(linkedComponent);
            b->OnStart(animationController);
        }
    }
    static void RemoveBehaviour(engine::Animator& animationController, T* linkedComponent) {
        for (auto* b : animationController.GetBehaviours<SceneLinkedSMB<T>>()) b->Remove(linkedComponent);
    }

    bool m_FirstFrameHappened = false;
    bool m_LastFrameHappened = false;

    // The linked components still alive, in the order they registered.
    std::vector<T*> Linked() const {
        // A fresh list of plain pointers, so a hook may link or unlink components while walking
        // it. Do not keep it between frames: the pointers do not notice when a component is
        // destroyed.
        std::vector<T*> out;
        for (auto& r : _linked)
            if (T* t = r.get()) out.push_back(t);
        return out;
    }

    using SealedSMB::OnStateEnter;
    using SealedSMB::OnStateExit;
    using SealedSMB::OnStateUpdate;

    void OnStateEnter(engine::Animator& a, const Info& info, int layer, const Playable& p) final {
        m_FirstFrameHappened = false;
        OnSLStateEnter(a, info, layer);
        OnSLStateEnter(a, info, layer, p);
    }

    void OnStateUpdate(engine::Animator& a, const Info& info, int layer, const Playable& p) final {
        const bool inTransition = a.IsInTransition(layer);
        // The state is the target of the transition, so it is being entered. In a transition from
        // a state to itself this branch and the last one both run.
        if (inTransition && a.GetNextAnimatorStateInfo(layer).fullPathHash == info.fullPathHash) {
            OnSLTransitionToStateUpdate(a, info, layer);
            OnSLTransitionToStateUpdate(a, info, layer, p);
        }
        // Runs once per entry, ahead of the no-transition hook in the same call. Over five updates
        // (two blending in, two settled, one blending out) the hooks are: to-state, to-state,
        // post-enter with no-transition, no-transition, pre-exit with from-state.
        if (!inTransition && !m_FirstFrameHappened) {
            m_FirstFrameHappened = true;
            OnSLStatePostEnter(a, info, layer);
            OnSLStatePostEnter(a, info, layer, p);
        }
        if (!inTransition) {
            OnSLStateNoTransitionUpdate(a, info, layer);
            OnSLStateNoTransitionUpdate(a, info, layer, p);
        }
        // The first flag tells the way out from the way in, since both are transitions. A state
        // that is left before it ever settled therefore gets no pre-exit call.
        if (inTransition && !m_LastFrameHappened && m_FirstFrameHappened) {
            m_LastFrameHappened = true;
            OnSLStatePreExit(a, info, layer);
            OnSLStatePreExit(a, info, layer, p);
        }
        if (inTransition && a.GetCurrentAnimatorStateInfo(layer).fullPathHash == info.fullPathHash) {
            OnSLTransitionFromStateUpdate(a, info, layer);
            OnSLTransitionFromStateUpdate(a, info, layer, p);
        }
    }

    void OnStateExit(engine::Animator& a, const Info& info, int layer, const Playable& p) final {
        // Cleared here so that the next visit can report its pre-exit again.
        m_LastFrameHappened = false;
        OnSLStateExit(a, info, layer);
        OnSLStateExit(a, info, layer, p);
    }

    // Each event below has two forms, and both are called, the one without the playable first.
    // Overriding both means handling the event twice.
    virtual void OnStart(engine::Animator&) {}
    virtual void OnSLStateEnter(engine::Animator&, const Info&, int) {}
    virtual void OnSLTransitionToStateUpdate(engine::Animator&, const Info&, int) {}
    virtual void OnSLStatePostEnter(engine::Animator&, const Info&, int) {}
    virtual void OnSLStateNoTransitionUpdate(engine::Animator&, const Info&, int) {}
    virtual void OnSLStatePreExit(engine::Animator&, const Info&, int) {}
    virtual void OnSLTransitionFromStateUpdate(engine::Animator&, const Info&, int) {}
    virtual void OnSLStateExit(engine::Animator&, const Info&, int) {}
    virtual void OnSLStateEnter(engine::Animator&, const Info&, int, const Playable&) {}
    virtual void OnSLTransitionToStateUpdate(engine::Animator&, const Info&, int, const Playable&) {}
    virtual void OnSLStatePostEnter(engine::Animator&, const Info&, int, const Playable&) {}
    virtual void OnSLStateNoTransitionUpdate(engine::Animator&, const Info&, int, const Playable&) {}
    virtual void OnSLStatePreExit(engine::Animator&, const Info&, int, const Playable&) {}
    virtual void OnSLTransitionFromStateUpdate(engine::Animator&, const Info&, int, const Playable&) {}
    virtual void OnSLStateExit(engine::Animator&, const Info&, int, const Playable&) {}

  private:
    void Add(T* component) {
        if (!component) return;
        // Emptied references go first, then the duplicate check keeps a component from being
        // linked twice.
        std::erase_if(_linked, [](const engine::Ref<T>& r) { return !r; });
        for (auto& r : _linked)
            if (r.get() == component) return;
        _linked.emplace_back(component);
    }
    void Remove(T* component) {
        std::erase_if(_linked, [component](const engine::Ref<T>& r) { return !r || r.get() == component; });
    }

    std::vector<engine::Ref<T>> _linked;
};

}  // namespace vorsk
