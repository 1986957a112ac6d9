/*
 * Splits the making of a notification into two stages by type. The first interface offers all
 * settings and the choice of delivery time; that choice leads to an interface without it, so a
 * chain written in one go cannot choose twice. A single concrete builder owns the record, and a
 * template writes into it on behalf of both second stages, which keep it alive through a shared
 * pointer. Values set before the choice therefore still hold after it.
 */
#pragma once
// The fluent builders of a notification: each setter writes into the one record and returns the
// builder it was called on; WithDeliveryDate and WithDeliveryDelay give a builder of their kind
// over the same record; Build schedules a copy of it (Wistane::ScheduleNotification).
//
//   Wistane::GetBuilder()->WithId(7).WithTitle("Come back").WithExtraData(R"({"Name":"level_start"})")
//       .WithDeliveryDelay(Models::Hours(20))->AutoCancel(true).Build();

#include <memory>
#include <string>

#include "sdk/notifications/models/NotificationInfo.h"

namespace QuillmoorGames::WistaneModule::Builder {

// Declared ahead because the first stage returns shared pointers to both before they are defined.
class IDelayedNotificationBuilder;
class ISpecificDateNotificationBuilder;

class INotificationBuilder {
 public:
  virtual ~INotificationBuilder() = default;
  // Gives no result; Wistane::ValidateNotification tells afterwards whether the platform has the
  // id scheduled.
  virtual void Build() = 0;
  // Sets the flag that has an earlier notification of the same id cancelled before this one is
  // scheduled, which also removes its entry from the list.
  virtual INotificationBuilder& Override() = 0;
  virtual INotificationBuilder& ShowInForeground() = 0;
  // The id is the handle for cancelling and validating later, so the caller has to remember it or
  // use a fixed one.
  virtual INotificationBuilder& WithId(int id) = 0;
  virtual INotificationBuilder& WithTitle(std::string title) = 0;
  virtual INotificationBuilder& WithSubTitle(std::string subtitle) = 0;
  virtual INotificationBuilder& WithBody(std::string body) = 0;
  virtual INotificationBuilder& WithSmallIcon(std::string smallIcon) = 0;
  virtual INotificationBuilder& WithLargeIcon(std::string largeIcon) = 0;
  // Travels with the notification as its intent data and comes back to the click and receive
  // handlers as their second argument.
  virtual INotificationBuilder& WithExtraData(std::string extraData) = 0;
  virtual INotificationBuilder& Repeat(Models::TimeSpan interval) = 0;
  virtual INotificationBuilder& AutoCancel(bool shouldAutoCancel) = 0;
  virtual std::shared_ptr<ISpecificDateNotificationBuilder> WithDeliveryDate(Models::DateTime date) = 0;
  // The delay counts from the moment of scheduling, not from this call: with 20 hours, a Build at
  // 14:00 aims at 10:00 the next day.
  virtual std::shared_ptr<IDelayedNotificationBuilder> WithDeliveryDelay(Models::TimeSpan delay) = 0;
};

// Second stage for a delay. It still offers AutoCancel, unlike the stage for a fixed date.
class IDelayedNotificationBuilder {
 public:
  virtual ~IDelayedNotificationBuilder() = default;
  virtual void Build() = 0;
  virtual IDelayedNotificationBuilder& Override() = 0;
  virtual IDelayedNotificationBuilder& ShowInForeground() = 0;
  virtual IDelayedNotificationBuilder& WithId(int id) = 0;
  virtual IDelayedNotificationBuilder& WithTitle(std::string title) = 0;
  virtual IDelayedNotificationBuilder& WithSubTitle(std::string subtitle) = 0;
  virtual IDelayedNotificationBuilder& WithBody(std::string body) = 0;
  virtual IDelayedNotificationBuilder& WithSmallIcon(std::string smallIcon) = 0;
  virtual IDelayedNotificationBuilder& WithLargeIcon(std::string largeIcon) = 0;
  virtual IDelayedNotificationBuilder& WithExtraData(std::string extraData) = 0;
  virtual IDelayedNotificationBuilder& AutoCancel(bool shouldAutoCancel) = 0;
  virtual IDelayedNotificationBuilder& Repeat(Models::TimeSpan interval) = 0;
};

// Second stage for a fixed date. It has no AutoCancel, so that has to be set before
// WithDeliveryDate.
class ISpecificDateNotificationBuilder {
 public:
  virtual ~ISpecificDateNotificationBuilder() = default;
  virtual void Build() = 0;
  virtual ISpecificDateNotificationBuilder& Override() = 0;
  virtual ISpecificDateNotificationBuilder& ShowInForeground() = 0;
  virtual ISpecificDateNotificationBuilder& WithId(int id) = 0;
  virtual ISpecificDateNotificationBuilder& WithTitle(std::string title) = 0;
  virtual ISpecificDateNotificationBuilder& WithSubTitle(std::string subtitle) = 0;
  virtual ISpecificDateNotificationBuilder& WithBody(std::string body) = 0;
  virtual ISpecificDateNotificationBuilder& WithSmallIcon(std::string smallIcon) = 0;
  virtual ISpecificDateNotificationBuilder& WithLargeIcon(std::string largeIcon) = 0;
  virtual ISpecificDateNotificationBuilder& WithExtraData(std::string extraData) = 0;
  virtual ISpecificDateNotificationBuilder& Repeat(Models::TimeSpan interval) = 0;
};

// The builder of GetBuilder, holding the record by value.
class ConcreteNotificationBuilder final : public INotificationBuilder,
                                          public std::enable_shared_from_this<ConcreteNotificationBuilder> {
 public:
  void Build() override;
  INotificationBuilder& Override() override;
  INotificationBuilder& ShowInForeground() override;
  INotificationBuilder& WithId(int id) override;
  INotificationBuilder& WithTitle(std::string title) override;
  INotificationBuilder& WithSubTitle(std::string subtitle) override;
  INotificationBuilder& WithBody(std::string body) override;
  INotificationBuilder& WithSmallIcon(std::string smallIcon) override;
  INotificationBuilder& WithLargeIcon(std::string largeIcon) override;
  INotificationBuilder& WithExtraData(std::string extraData) override;
  INotificationBuilder& Repeat(Models::TimeSpan interval) override;
  INotificationBuilder& AutoCancel(bool shouldAutoCancel) override;
  std::shared_ptr<ISpecificDateNotificationBuilder> WithDeliveryDate(Models::DateTime date) override;
  std::shared_ptr<IDelayedNotificationBuilder> WithDeliveryDelay(Models::TimeSpan delay) override;

  // Open to change for BuilderOver; it is not part of the interface, so callers of GetBuilder do
  // not see it.
  Models::NotificationInfo& record() { return record_; }

 private:
  Models::NotificationInfo record_;
};

// Both kinds hold the concrete builder and write into its record.
template <class Interface>
class BuilderOver : public Interface {
 public:
  // Takes a share in the concrete builder, since the pointer from GetBuilder is often a temporary
  // that ends with the statement.
  explicit BuilderOver(std::shared_ptr<ConcreteNotificationBuilder> builder) : builder_(std::move(builder)) {}
  // Forwards, so both stages schedule through the same call.
  void Build() override { builder_->Build(); }
  Interface& Override() override { return Set([](auto& r) { r.OverrideIfExists = true; }); }
  Interface& ShowInForeground() override { return Set([](auto& r) { r.ShowInForeground = true; }); }
  Interface& WithId(int id) override { return Set([id](auto& r) { r.Id = id; }); }
  // Capturing the parameter by reference is enough here and below, because Set runs the change
  // before it returns.
  Interface& WithTitle(std::string v) override { return Set([&v](auto& r) { r.Title = std::move(v); }); }
  Interface& WithSubTitle(std::string v) override { return Set([&v](auto& r) { r.SubTitle = std::move(v); }); }
  Interface& WithBody(std::string v) override { return Set([&v](auto& r) { r.Body = std::move(v); }); }
  Interface& WithSmallIcon(std::string v) override { return Set([&v](auto& r) { r.SmallIcon = std::move(v); }); }
  Interface& WithLargeIcon(std::string v) override { return Set([&v](auto& r) { r.LargeIcon = std::move(v); }); }
  Interface& WithExtraData(std::string v) override { return Set([&v](auto& r) { r.ExtraData = std::move(v); }); }
  Interface& Repeat(Models::TimeSpan interval) override { return Set([interval](auto& r) { r.RepeatInterval = interval; }); }

 protected:
  template <class Change>
  Interface& Set(Change change) {
    // Writes straight into the record instead of calling the concrete builder's setter, whose
    // return type would lead the chain back to the first stage and its delivery methods.
    change(builder_->record());
    return *this;
  }
  std::shared_ptr<ConcreteNotificationBuilder> builder_;
};

// Adds the one setter its interface has beyond those of the template. In BuilderOver it would not
// compile for the fixed-date stage, which has no such method to override.
class DelayedNotificationBuilder final : public BuilderOver<IDelayedNotificationBuilder> {
 public:
  using BuilderOver::BuilderOver;
  IDelayedNotificationBuilder& AutoCancel(bool on) override { return Set([on](auto& r) { r.ShouldAutoCancel = on; }); }
};

// Needs nothing of its own, as the template implements each method of this interface.
class SpecificDateNotificationBuilder final : public BuilderOver<ISpecificDateNotificationBuilder> {
 public:
  using BuilderOver::BuilderOver;
};

}  // namespace QuillmoorGames::WistaneModule::Builder
