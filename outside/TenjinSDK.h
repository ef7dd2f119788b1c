#pragma once
// Stand-in for the attribution SDK: one instance per API key; opt in, connect (reported
// connected a frame later), send events by name or with one value, opt out. State belongs to the
// current engine.
#include <string>

namespace outside {

class BaseTenjin {
  public:
    explicit BaseTenjin(std::string apiKey) : apiKey_(std::move(apiKey)) {}
    void OptIn();
    void OptOut();
    void Connect();
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, const std::string& eventValue);

    bool optedIn() const { return optedIn_; }
    bool connected() const { return connected_; }
    int eventsSent() const { return eventsSent_; }

  private:
    std::string apiKey_;
    bool optedIn_ = false;
    bool connected_ = false;
    int eventsSent_ = 0;
};

class Tenjin {
  public:
    // The instance for `apiKey`, made on first use.
    static BaseTenjin& getInstance(const std::string& apiKey);
    // How many instances the current engine has made (tests).
    static int instanceCount();
};

}  // namespace outside
