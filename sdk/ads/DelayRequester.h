#pragma once
// Spaces out ad load attempts for one format: the n-th ask without a reset waits 0, 0.5, 1, 2,
// 4, ... seconds (game time) on the host component before running the request.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "sdk/api/AdTypes.h"

namespace vorsk {

namespace OrvikSDK {

class DelayRequester {
  public:
    DelayRequester(engine::Component* host, AdFormat adFormat);

    std::function<void()> request() const { return _state->request; }
    engine::Component* mono() const { return _state->mono.get(); }
    int32_t powerOfTwo() const { return _state->powerOfTwo; }
    AdFormat format() const { return _state->format; }

    double CalculateWaitTime() const;
    void Ask(std::function<void()> newRequest);
    void Reset();

    struct State {
        std::function<void()> request;
        engine::Ref<engine::Component> mono;
        int32_t powerOfTwo = -2;
        AdFormat format = AdFormat::INTER;
    };

  private:
    std::shared_ptr<State> _state;
};

}  // namespace OrvikSDK

}  // namespace vorsk
