/*
 * Creates notifications, schedules them, and reports delivery and expiry through events. A caller
 * gets an object from CreateNotification, fills it in, then hands it to ScheduleNotification.
 */
#pragma once
// Schedules and tracks local notifications.
#include <vector>

#include "engine/core/Event.h"
#include "services/INotification.h"

namespace vorsk {

class INotificationManager {
  public:
    virtual ~INotificationManager() = default;
    virtual engine::Event<INotificationPtr>& NotificationDelivered() = 0;
    virtual engine::Event<INotificationPtr>& NotificationExpired() = 0;
    virtual engine::Event<>& OnApplicationLostFocus() = 0;
    // The caller gets its own list, though the notifications in it are shared.
    virtual std::vector<INotificationPtr> PendingNotifications() const = 0;
    virtual INotificationPtr CreateNotification() = 0;
    virtual void ScheduleNotification(const INotificationPtr& notification) = 0;
    // Takes a plain id, whereas INotification::Id is optional, so check that it has a value first.
    virtual void CancelNotification(int32_t id) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void DismissNotification(int32_t id) = 0;
    virtual void DismissAllNotifications() = 0;
    virtual INotificationPtr GetLastNotification() = 0;
};

}  // namespace vorsk
