/*
 * Forwards routine calls to a component on a host object, looked up again on each call. Without
 * that component, starting logs an error and returns an empty handle, while stopping does nothing.
 */
#include "utilities/CoroutineProvider.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "ioc/Context.h"

namespace vorsk {

CoroutineProvider::~CoroutineProvider() {
    TearDown();
}

void CoroutineProvider::PostConstruct() {
    ioc::Context* first = ioc::Context::firstContext();
    AttachTo(first ? first->rootObject() : nullptr);
}

void CoroutineProvider::AttachTo(engine::GameObject* host) {
    // Removes the previous component first, so the provider owns at most one; its routines are not
    // carried over to the new host.
    TearDown();
    if (host) _provider = host->AddComponent<CoroutineProviderBehaviour>();
}

engine::RoutineHandle CoroutineProvider::StartCoroutine(engine::Routine routine) {
    if (CoroutineProviderBehaviour* p = _provider.get()) return p->StartCoroutine(std::move(routine));
    engine::Log::Error("CoroutineProvider has no host object; the routine does not run");
    return {};
}

void CoroutineProvider::StopCoroutine(engine::RoutineHandle handle) {
    if (CoroutineProviderBehaviour* p = _provider.get()) p->StopCoroutine(handle);
}

void CoroutineProvider::StopAllCoroutines() {
    if (CoroutineProviderBehaviour* p = _provider.get()) p->StopAllCoroutines();
}

void CoroutineProvider::TearDown() {
    // With no current engine there is nothing to ask for the destruction, and only the reference
    // is dropped.
    if (CoroutineProviderBehaviour* p = _provider.get())
        if (engine::Engine* e = engine::Engine::Current()) e->Destroy(p);
    _provider.reset();
}

}  // namespace vorsk
