/*
 * Fetches the law that applies to the player and reports it through exactly one of two callbacks.
 * GeolocateUser starts the web request, and its response handler passes the body to ParseAnswer,
 * destroys the component, then calls completion or failure. The component therefore serves a
 * single request.
 */
#include "sdk/consent/IPGeolocationRequest.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/web/WebRequest.h"
#include "sdk/consent/SDKSettings.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

bool IPGeolocationRequest::ParseAnswer(const std::string& body, IPLocApplicableLaw& out, std::string& why) {
    // The false argument turns parse exceptions off, so bad text comes back as a discarded value.
    // {"law":"GDPR"} gives GDPR, while {"law":5} and [] fail and leave out unchanged.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) {
        why = "answer is not JSON";
        return false;
    }
    if (!j.is_object()) {
        why = "answer is not a JSON object";
        return false;
    }
    auto it = j.find("law");
    if (it == j.end() || !it->is_string()) {
        why = "answer has no text member 'law'";
        return false;
    }
    out.law = it->get<std::string>();
    return true;
}

void IPGeolocationRequest::GeolocateUser(RequestCompletion completion, RequestFailure failure) {
    OrvLog::Log("IP Geolocation request start...", OrvLogLevel::INFOS);
    auto settings = SDKSettings::Get();
    engine::web::WebRequestOptions options;
    options.timeoutSeconds =
        settings->geolocationTimeoutSeconds > 0 ? settings->geolocationTimeoutSeconds : 10;
    // A limit of zero or less becomes 1; without the clamp, -1 would turn into a huge size_t.
    options.maxBodyBytes = static_cast<size_t>(std::max(1, settings->geolocationMaxAnswerBytes));
    engine::Ref<IPGeolocationRequest> self(this);
    _request = engine::web::WebRequest::Get(
        SDKSettings::GeolocationUrl(), kPath,
        [self, completion = std::move(completion),
         failure = std::move(failure)](const engine::web::WebResponse& r) {
            std::string error = r.error;
            IPLocApplicableLaw answer;
            // A parse failure writes its reason into error, so it takes the same path as a
            // transport failure.
            if (error.empty()) ParseAnswer(r.body, answer, error);
            if (auto* request = self.get()) {
                // Dropped before Destroy, so that OnDestroy finds no request to abort when this
                // one has already finished.
                request->_request.reset();
                engine::Engine::Get().Destroy(request);
            }
            if (!error.empty()) {
                OrvLog::Log("IP Geolocation request failed: " + error, OrvLogLevel::INFOS);
                if (failure) failure(error);
                return;
            }
            OrvLog::Log("IP Geolocation request succeed with law: " + answer.law, OrvLogLevel::INFOS);
            if (completion) completion(answer);
        },
        options);
}

void IPGeolocationRequest::OnDestroy() {
    if (_request) _request->Abort();
}

namespace {
const auto regRequest = engine::RegisterComponent<IPGeolocationRequest>("OrvikSDK.IPGeolocationRequest");
}

}  // namespace OrvikSDK

}  // namespace vorsk
