/*
 * Defines the contract for one analytics network, with Facebook as an implementation. The base
 * class supplies the hold-or-send logic, while a derived class supplies the identity, the
 * start-up, the availability test and the actual sending.
 */
#pragma once
// One analytics network. Events go to the network's SDK while it is available; before that
// they are held in `storedEvent`.
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/BundleTypes.h"
#include "sdk/core/ClassRegistry.h"

namespace vorsk {

namespace OrvikSDK {

class AnalyticsSDK {
  public:
    virtual ~AnalyticsSDK() = default;

    std::vector<std::pair<std::string, OptionalObjectParameters>> storedEvent;

    virtual std::string ID() const = 0;
    virtual void Init() = 0;
    virtual void StoreEvent(const std::string& eventName, const OptionalObjectParameters& parameters);
    virtual void TrackStoreEvents();
    virtual void TrackEvent(const std::string& eventName, const OptionalObjectParameters& eventParam);
    // Sends at once without testing availability; TrackEvent makes that test before calling it.
    virtual void LogEvent(const std::string& eventName, const OptionalObjectParameters& eventParam) = 0;
    virtual bool CheckIfNetworkAvailable() = 0;
};

using AnalyticsSDKRegistry = ClassRegistry<AnalyticsSDK>;

class FacebookAnalyticsSDK : public AnalyticsSDK {
  public:
    std::string ID() const override { return "Facebook"; }
    void Init() override;
    void LogEvent(const std::string& eventName, const OptionalObjectParameters& eventParam) override;
    bool CheckIfNetworkAvailable() override;

  private:
    // The callbacks are static because Init hands them to the Facebook SDK as plain function
    // pointers, with no object attached.
    static void InitCallback();
    static void OnHideUnity(bool isGameShown);
};

}  // namespace OrvikSDK

}  // namespace vorsk
