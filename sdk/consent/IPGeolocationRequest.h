#pragma once
// One IP geolocation request: GET "/iploc/" on the geolocation service; the answer's `law`
// names the privacy law that applies to the player.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine::web {
class WebRequest;
}

namespace vorsk {

namespace OrvikSDK {

struct IPLocApplicableLaw {
    std::string law;
};

using RequestCompletion = std::function<void(const IPLocApplicableLaw&)>;
using RequestFailure = std::function<void(const std::string& error)>;

class IPGeolocationRequest : public engine::Component {
  public:
    static constexpr const char* kPath = "/iploc/";
    void GeolocateUser(RequestCompletion completion, RequestFailure failure);
    void OnDestroy() override;
    bool pending() const { return static_cast<bool>(_request); }

    // The law of an answer body; false with the reason when it has none.
    static bool ParseAnswer(const std::string& body, IPLocApplicableLaw& out, std::string& why);

  private:
    std::shared_ptr<engine::web::WebRequest> _request;
};

}  // namespace OrvikSDK

}  // namespace vorsk
