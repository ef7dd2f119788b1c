#pragma once
// Stand-in for the attribution SDK: one instance per API key; opt in, connect (reported
// connected a frame later), send events by name or with one value, opt out. State belongs to the
// current engine.
#include <string>

namespace outside {

class BaseTenjin {
  public:
    explicit BaseTenjin(std::string apiKey) : _apiKey(std::move(apiKey)) {}
    void OptIn();
    void OptOut();
    void Connect();
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, const std::string& eventValue);

    bool optedIn() const { return _optedIn; }
    bool connected() const { return _connected; }
    int eventsSent() const { return _eventsSent; }

  private:
    std::string _apiKey;
    bool _optedIn = false;
    bool _connected = false;
    int _eventsSent = 0;
};

class Tenjin {
  public:
    // The instance for `apiKey`, made on first use.
    static BaseTenjin& getInstance(const std::string& apiKey);
    // How many instances the current engine has made (tests).
    static int instanceCount();
};

}  // namespace outside
