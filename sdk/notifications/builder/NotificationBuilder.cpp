/*
 * Fills one notification record step by step and hands it to the module for scheduling. Setters
 * change the record in place and return a plain reference, which does not keep the builder alive.
 * Choosing a delivery time moves the chain to a second builder that shares ownership of this one,
 * so the record outlives the pointer the chain began with.
 */
#include "sdk/notifications/builder/NotificationBuilder.h"

#include "sdk/notifications/Wistane.h"

namespace QuillmoorGames::WistaneModule::Builder {

// The record is left as it is, so a second Build schedules the same content again under the same
// id.
void ConcreteNotificationBuilder::Build() { Wistane::ScheduleNotification(record_); }

INotificationBuilder& ConcreteNotificationBuilder::Override() {
  record_.OverrideIfExists = true;
  return *this;
}
INotificationBuilder& ConcreteNotificationBuilder::ShowInForeground() {
  record_.ShowInForeground = true;
  return *this;
}
INotificationBuilder& ConcreteNotificationBuilder::WithId(int id) {
  record_.Id = id;
  return *this;
}
INotificationBuilder& ConcreteNotificationBuilder::WithTitle(std::string title) {
  record_.Title = std::move(title);
  return *this;
}
INotificationBuilder& ConcreteNotificationBuilder::WithSubTitle(std::string subtitle) {
  record_.SubTitle = std::move(subtitle);
  return *this;
}
INotificationBuilder& ConcreteNotificationBuilder::WithBody(std::string body) {
  record_.Body = std::move(body);
  return *this;
}
INotificationBuilder& ConcreteNotificationBuilder::WithSmallIcon(std::string smallIcon) {
  record_.SmallIcon = std::move(smallIcon);
  return *this;
}
INotificationBuilder& ConcreteNotificationBuilder::WithLargeIcon(std::string largeIcon) {
  record_.LargeIcon = std::move(largeIcon);
  return *this;
}
INotificationBuilder& ConcreteNotificationBuilder::WithExtraData(std::string extraData) {
  record_.ExtraData = std::move(extraData);
  return *this;
}
INotificationBuilder& ConcreteNotificationBuilder::Repeat(Models::TimeSpan interval) {
  record_.RepeatInterval = interval;
  return *this;
}
INotificationBuilder& ConcreteNotificationBuilder::AutoCancel(bool shouldAutoCancel) {
  record_.ShouldAutoCancel = shouldAutoCancel;
  return *this;
}

std::shared_ptr<ISpecificDateNotificationBuilder> ConcreteNotificationBuilder::WithDeliveryDate(Models::DateTime date) {
  // shared_from_this needs the builder to be owned by a shared_ptr already; on one made on the
  // stack it throws std::bad_weak_ptr.
  record_.DeliveryDate = date;
  return std::make_shared<SpecificDateNotificationBuilder>(shared_from_this());
}

std::shared_ptr<IDelayedNotificationBuilder> ConcreteNotificationBuilder::WithDeliveryDelay(Models::TimeSpan delay) {
  // A date set earlier on the same builder stays in the record, but GetDeliveryDate looks at the
  // delay first.
  record_.DeliveryDelay = delay;
  return std::make_shared<DelayedNotificationBuilder>(shared_from_this());
}

}  // namespace QuillmoorGames::WistaneModule::Builder
