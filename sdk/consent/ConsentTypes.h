#pragma once
// The consent enumerations every part of the SDK shares: where the device is (Area), what the
// player answered (UserResponse) and the platform's ad-tracking permission (UserAdTrackingState).
// Each writes its name in log formats ("User Area: {0}" gives "User Area: Safe").

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/serialization/FieldCodecs.h"

namespace QuillmoorGames::DataUsageConsent {

// Whether the device is in a regulated area, and which.
enum class Area : std::int32_t { Safe = 0, EuropeEconomicArea = 1, California = 2 };

// A consent answer.
enum class UserResponse : std::int32_t { Unknown = 0, Yes = 1, No = 2 };

enum class UserAdTrackingState : std::int32_t { Unknown = 0, NotAllowed = 1, Allowed = 2 };

// The enumerator's name; the number for a value outside the list.
std::string ToString(Area area);
std::string ToString(UserResponse response);
std::string ToString(UserAdTrackingState state);

void AppendFormatted(std::string& out, Area area, std::string_view spec);
void AppendFormatted(std::string& out, UserResponse response, std::string_view spec);
void AppendFormatted(std::string& out, UserAdTrackingState state, std::string_view spec);

}  // namespace QuillmoorGames::DataUsageConsent

template <>
struct engine::EnumNames<QuillmoorGames::DataUsageConsent::Area> {
  static constexpr std::pair<QuillmoorGames::DataUsageConsent::Area, std::string_view> values[] = {
      {QuillmoorGames::DataUsageConsent::Area::Safe, "Safe"},
      {QuillmoorGames::DataUsageConsent::Area::EuropeEconomicArea, "EuropeEconomicArea"},
      {QuillmoorGames::DataUsageConsent::Area::California, "California"}};
};

template <>
struct engine::EnumNames<QuillmoorGames::DataUsageConsent::UserResponse> {
  static constexpr std::pair<QuillmoorGames::DataUsageConsent::UserResponse, std::string_view> values[] = {
      {QuillmoorGames::DataUsageConsent::UserResponse::Unknown, "Unknown"},
      {QuillmoorGames::DataUsageConsent::UserResponse::Yes, "Yes"},
      {QuillmoorGames::DataUsageConsent::UserResponse::No, "No"}};
};

template <>
struct engine::EnumNames<QuillmoorGames::DataUsageConsent::UserAdTrackingState> {
  static constexpr std::pair<QuillmoorGames::DataUsageConsent::UserAdTrackingState, std::string_view> values[] = {
      {QuillmoorGames::DataUsageConsent::UserAdTrackingState::Unknown, "Unknown"},
      {QuillmoorGames::DataUsageConsent::UserAdTrackingState::NotAllowed, "NotAllowed"},
      {QuillmoorGames::DataUsageConsent::UserAdTrackingState::Allowed, "Allowed"}};
};
