#pragma once
// The promotion records: one promotion of another game (CrossPromo) and the whole promotion data
// (CrossPromoData), which arrives as JSON text under the remote key "crossPromoData":
//
//   { "PinnedPromoId": "heist",
//     "Promos": { "heist": { "title": "Heist", "clickUrl": "...", "impressionUrl": "...",
//                            "localImagePath": "CrossPromo/heist", "hrImages": ["..."], "mrImages": [],
//                            "lrImages": [], "videoUrl": "", "remoteVideoExtension": ".mp4",
//                            "localVideoPath": "", "iosAppID": 0, "iosDeeplinkUrl": "" } } }

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/serialization/FieldCodecs.h"

namespace QuillmoorGames::AshveldModule::Models {

// Which of a promotion's three image lists a card shows.
enum class Resolution : std::int32_t { LowResolution = 0, MediumResolution = 1, HighResolution = 2 };

struct CrossPromo {
  std::string title;          // shown on the card
  std::string clickUrl;       // opened when the card is clicked
  std::string impressionUrl;  // requested once each time a card shows it
  std::string localImagePath;  // a built-in resource: the fallback image
  std::vector<std::string> hrImages;
  std::vector<std::string> mrImages;
  std::vector<std::string> lrImages;
  std::string videoUrl;
  std::string remoteVideoExtension;  // appended to the downloaded video's file name, dot included
  std::string localVideoPath;        // below the streaming-assets folder
  std::int64_t iosAppID = 0;
  std::string iosDeeplinkUrl;

  friend bool operator==(const CrossPromo&, const CrossPromo&) = default;
  static void DeclareFields(engine::FieldList<CrossPromo>& fields);
};

struct CrossPromoData {
  std::string PinnedPromoId;
  std::map<std::string, CrossPromo> Promos;  // by promotion key

  friend bool operator==(const CrossPromoData&, const CrossPromoData&) = default;
  static void DeclareFields(engine::FieldList<CrossPromoData>& fields);
};

}  // namespace QuillmoorGames::AshveldModule::Models

template <>
struct engine::EnumNames<QuillmoorGames::AshveldModule::Models::Resolution> {
  using E = QuillmoorGames::AshveldModule::Models::Resolution;
  static constexpr std::pair<E, std::string_view> values[] = {
      {E::LowResolution, "LowResolution"}, {E::MediumResolution, "MediumResolution"}, {E::HighResolution, "HighResolution"}};
};
