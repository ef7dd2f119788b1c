/*
 * Accepts notification calls without scheduling or delivering anything. Operations report through
 * the shared Warn helper, while the event accessors and the pending list stay silent, so
 * subscribing or polling adds no log line.
 */
#pragma once
// Keeps listeners but never raises; nothing pending; operations warn, and the ones that answer a
// notification answer a new blank one.
#include <memory>

#include "kit/NullDebug.h"
#include "services/INotificationManager.h"
#include "services/NullNotification.h"

namespace vorsk {

class NullNotificationManager : public INotificationManager {
  public:
    // Handed out by reference, so listeners attach to the member itself and stay with this object.
    engine::Event<INotificationPtr>& NotificationDelivered() override { return _delivered; }
    engine::Event<INotificationPtr>& NotificationExpired() override { return _expired; }
    engine::Event<>& OnApplicationLostFocus() override { return _lostFocus; }
    std::vector<INotificationPtr> PendingNotifications() const override { return {}; }
    INotificationPtr CreateNotification() override {
        Warn();
        return std::make_shared<NullNotification>();
    }
    void ScheduleNotification(const INotificationPtr&) override { Warn(); }
    void CancelNotification(int32_t) override { Warn(); }
    void CancelAllNotifications() override { Warn(); }
    void DismissNotification(int32_t) override { Warn(); }
    void DismissAllNotifications() override { Warn(); }
    // The answer is not null although nothing was ever delivered, so it cannot be used to tell
    // whether there was a notification.
    INotificationPtr GetLastNotification() override {
        Warn();
        return std::make_shared<NullNotification>();
    }

  private:
    static void Warn() { NullDebug::LogWarning<NullNotificationManager>(); }
    engine::Event<INotificationPtr> _delivered;
    engine::Event<INotificationPtr> _expired;
    engine::Event<> _lostFocus;
};

}  // namespace vorsk
