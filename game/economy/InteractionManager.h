#pragma once
// Routes a tap to the receiver whose collision volume it hit, by that volume's instance id.
#include <cstddef>
#include <map>

namespace vorsk {

// What the manager needs of a tap receiver (the interaction module's ClickReceiver).
class IClickReceiver {
  public:
    virtual ~IClickReceiver() = default;
    // The instance id of the receiver's collision volume.
    virtual int Id() const = 0;
    // Runs the receiver's click callbacks.
    virtual void Clicked() = 0;
};

class InteractionManager {
  public:
    // An id that is already registered is an error: the first receiver keeps it.
    void Register(IClickReceiver& receiver);
    void Invoke(int id);
    void Remove(IClickReceiver& receiver);

    IClickReceiver* Find(int id) const;
    size_t count() const { return _clickReceiversMap.size(); }

  private:
    std::map<int, IClickReceiver*> _clickReceiversMap;
};

}  // namespace vorsk
