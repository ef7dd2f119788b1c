/*
 * Holds the notification settings in memory: each setter overwrites one private field and the
 * matching getter hands it back, for as long as the object lives. The fields are independent of
 * each other, so no range is checked and the start time is not compared with the end time.
 */
#pragma once
// No channels, zero times, parser off; stores what is set; no warnings.
#include "services/INotificationConfig.h"

namespace vorsk {

class NullNotificationConfig : public INotificationConfig {
  public:
    // Returns a copy, so a caller that edits the list must pass it back through the setter for the
    // change to stick.
    std::vector<NotificationChannel> AndroidNotificationChannels() const override { return _channels; }
    void SetAndroidNotificationChannels(std::vector<NotificationChannel> value) override {
        _channels = std::move(value);
    }
    TimeSpan MinimumNotificationTime() const override { return _minimum; }
    void SetMinimumNotificationTime(TimeSpan value) override { _minimum = value; }
    int32_t UpdateNotificationsTime() const override { return _update; }
    void SetUpdateNotificationsTime(int32_t value) override { _update = value; }
    bool IsTimeParserEnabled() const override { return _parser; }
    void SetIsTimeParserEnabled(bool value) override { _parser = value; }
    TimeSpan StartTimeParser() const override { return _start; }
    void SetStartTimeParser(TimeSpan value) override { _start = value; }
    TimeSpan EndTimeParser() const override { return _end; }
    void SetEndTimeParser(TimeSpan value) override { _end = value; }

  private:
    std::vector<NotificationChannel> _channels;
    TimeSpan _minimum{0};
    int32_t _update = 0;
    bool _parser = false;
    TimeSpan _start{0};
    TimeSpan _end{0};
};

}  // namespace vorsk
