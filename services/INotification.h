/*
 * Describes one local notification through getters and setters for its texts, icons, badge,
 * grouping and delivery time. Objects are passed around as INotificationPtr, so all holders of one
 * pointer see the same changes. Scheduled has no setter: through this interface the state can be
 * read but not changed.
 */
#pragma once
// One local notification.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorsk {

class INotification {
  public:
    using DateTime = std::chrono::system_clock::time_point;

    virtual ~INotification() = default;
    // Optional, so a notification with no id yet can be told apart from one whose id is 0.
    virtual std::optional<int32_t> Id() const = 0;
    virtual void SetId(std::optional<int32_t> value) = 0;
    virtual std::string Title() const = 0;
    virtual void SetTitle(std::string value) = 0;
    virtual std::string Body() const = 0;
    virtual void SetBody(std::string value) = 0;
    virtual std::string Subtitle() const = 0;
    virtual void SetSubtitle(std::string value) = 0;
    virtual std::string Data() const = 0;
    virtual void SetData(std::string value) = 0;
    virtual std::string Group() const = 0;
    virtual void SetGroup(std::string value) = 0;
    // No value and 0 are different settings here; keep them apart when copying a badge.
    virtual std::optional<int32_t> BadgeNumber() const = 0;
    virtual void SetBadgeNumber(std::optional<int32_t> value) = 0;
    virtual bool ShouldAutoCancel() const = 0;
    virtual void SetShouldAutoCancel(bool value) = 0;
    // A wall-clock time point, so it shifts relative to elapsed time if the system clock is
    // adjusted.
    virtual std::optional<DateTime> DeliveryTime() const = 0;
    virtual void SetDeliveryTime(std::optional<DateTime> value) = 0;
    virtual bool Scheduled() const = 0;
    virtual std::string SmallIcon() const = 0;
    virtual void SetSmallIcon(std::string value) = 0;
    virtual std::string LargeIcon() const = 0;
    virtual void SetLargeIcon(std::string value) = 0;
};
using INotificationPtr = std::shared_ptr<INotification>;

}  // namespace vorsk
