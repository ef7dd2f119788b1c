/*
 * Holds the tunable settings for local notifications: the Android channels, time limits and the
 * time parser's switch and bounds. Each is read and written separately, so related values change
 * one call at a time.
 */
#pragma once
// Settings of the local notifications.
#include <cstdint>
#include <vector>

#include "services/NotificationTypes.h"
#include "utilities/TimeSpan.h"

namespace vorsk {

class INotificationConfig {
  public:
    virtual ~INotificationConfig() = default;
    // Returned by value: editing the result changes nothing until it is passed to
    // SetAndroidNotificationChannels.
    virtual std::vector<NotificationChannel> AndroidNotificationChannels() const = 0;
    virtual void SetAndroidNotificationChannels(std::vector<NotificationChannel> value) = 0;
    virtual TimeSpan MinimumNotificationTime() const = 0;
    virtual void SetMinimumNotificationTime(TimeSpan value) = 0;
    // A bare integer, unlike the TimeSpan settings, so the type does not carry its unit.
    virtual int32_t UpdateNotificationsTime() const = 0;
    virtual void SetUpdateNotificationsTime(int32_t value) = 0;
    virtual bool IsTimeParserEnabled() const = 0;
    virtual void SetIsTimeParserEnabled(bool value) = 0;
    virtual TimeSpan StartTimeParser() const = 0;
    virtual void SetStartTimeParser(TimeSpan value) = 0;
    virtual TimeSpan EndTimeParser() const = 0;
    virtual void SetEndTimeParser(TimeSpan value) = 0;
};

}  // namespace vorsk
