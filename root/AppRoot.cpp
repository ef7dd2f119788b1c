/*
 * Sets the application policy and creates the context in Awake with ManualLaunch, leaving the
 * launch to Start, which does nothing when there is no context.
 */
#include "root/AppRoot.h"

#include "engine/core/Engine.h"
#include "root/AppContext.h"

namespace vorsk {

void AppRoot::Awake() {
    auto& app = engine::Engine::Get().application();
    app.SetSleepTimeout(engine::Application::kNeverSleep);
    app.SetTargetFrameRate(60);
    ioc::Context::Create<AppContext>(*this, ioc::ContextStartupFlags::ManualLaunch);
}

void AppRoot::Start() {
    if (auto* ctx = context()) ctx->Launch();
}

AppContext* AppRoot::appContext() const {
    return dynamic_cast<AppContext*>(context());
}

}  // namespace vorsk
