/*
 * A plain in-memory notification: each setter stores its value and the matching getter returns a
 * copy, with nothing sent to the platform. Fields are independent, so the setters can be called in
 * any order.
 */
#pragma once
// Stores what is set, without warnings; delivery time is the moment of construction.
#include "services/INotification.h"

namespace vorsk {

class NullNotification : public INotification {
  public:
    // The clock is read once, so DeliveryTime has a value from the start and does not advance as
    // time passes.
    NullNotification() : _deliveryTime(std::chrono::system_clock::now()) {}

    std::optional<int32_t> Id() const override { return _id; }
    void SetId(std::optional<int32_t> value) override { _id = value; }
    std::string Title() const override { return _title; }
    // Text is taken by value and moved into place, so passing a temporary avoids a second copy.
    void SetTitle(std::string value) override { _title = std::move(value); }
    std::string Body() const override { return _body; }
    void SetBody(std::string value) override { _body = std::move(value); }
    std::string Subtitle() const override { return _subtitle; }
    void SetSubtitle(std::string value) override { _subtitle = std::move(value); }
    std::string Data() const override { return _data; }
    void SetData(std::string value) override { _data = std::move(value); }
    std::string Group() const override { return _group; }
    void SetGroup(std::string value) override { _group = std::move(value); }
    std::optional<int32_t> BadgeNumber() const override { return _badge; }
    void SetBadgeNumber(std::optional<int32_t> value) override { _badge = value; }
    bool ShouldAutoCancel() const override { return _autoCancel; }
    void SetShouldAutoCancel(bool value) override { _autoCancel = value; }
    std::optional<DateTime> DeliveryTime() const override { return _deliveryTime; }
    // Passing nullopt removes the initial time, so readers must still check for a value.
    void SetDeliveryTime(std::optional<DateTime> value) override { _deliveryTime = value; }
    // Constant: setting a delivery time does not make it true, so do not wait on it.
    bool Scheduled() const override { return false; }
    std::string SmallIcon() const override { return _smallIcon; }
    void SetSmallIcon(std::string value) override { _smallIcon = std::move(value); }
    std::string LargeIcon() const override { return _largeIcon; }
    void SetLargeIcon(std::string value) override { _largeIcon = std::move(value); }

  private:
    // Empty until SetId is called; no id is generated here.
    std::optional<int32_t> _id;
    std::string _title, _body, _subtitle, _data, _group;
    // Starts with no value, which is not the same as a badge of 0.
    std::optional<int32_t> _badge;
    bool _autoCancel = false;
    std::optional<DateTime> _deliveryTime;
    std::string _smallIcon, _largeIcon;
};

}  // namespace vorsk
