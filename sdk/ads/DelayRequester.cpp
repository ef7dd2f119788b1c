/*
 * Runs ad requests after a growing delay. Ask stores the request and starts a Wait routine on the
 * host; Wait sleeps, raises the exponent and runs the request. Reset returns the exponent to its
 * start, so the next Ask does not wait.
 */
#include "sdk/ads/DelayRequester.h"

#include <cmath>
#include <sstream>

#include "sdk/core/BundleTypes.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

namespace {
double WaitFor(int32_t powerOfTwo) {
    // The start value -2 means no wait instead of 0.25 seconds; above it the wait is a power of
    // two, so 3 gives 8 seconds.
    return powerOfTwo == -2 ? 0.0 : std::ldexp(1.0, powerOfTwo);
}

std::string SecondsText(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

// The state is shared with the routine, so a requester dropped meanwhile does not dangle.
engine::Routine Wait(std::shared_ptr<DelayRequester::State> state) {
    const double wait = WaitFor(state->powerOfTwo);
    OrvLog::Log("Waiting " + SecondsText(wait) + " seconds before requesting " + ToString(state->format),
                OrvLogLevel::DEBUG);
    if (wait > 0) co_await engine::WaitForSeconds(wait);
    // Raised before the request runs, so an Ask made from inside it already gets the longer wait.
    ++state->powerOfTwo;
    // Read after the wait, so the latest request stored by Ask is the one run. The copy stays
    // alive if that request calls Ask.
    if (auto request = state->request) request();
}
}  // namespace

DelayRequester::DelayRequester(engine::Component* host, AdFormat adFormat)
    : _state(std::make_shared<State>()) {
    _state->mono = host;
    _state->format = adFormat;
}

double DelayRequester::CalculateWaitTime() const {
    return WaitFor(_state->powerOfTwo);
}

void DelayRequester::Ask(std::function<void()> newRequest) {
    _state->request = std::move(newRequest);
    engine::Component* host = _state->mono.get();
    if (!host) {
        OrvLog::Log(std::string("No host to wait on before requesting ") + ToString(_state->format),
                    OrvLogLevel::WARNING);
        return;
    }
    host->StartCoroutine(Wait(_state));
}

void DelayRequester::Reset() {
    OrvLog::Log(std::string("Ad request delayer reset for ") + ToString(_state->format), OrvLogLevel::DEBUG);
    _state->powerOfTwo = -2;
}

}  // namespace OrvikSDK

}  // namespace vorsk
