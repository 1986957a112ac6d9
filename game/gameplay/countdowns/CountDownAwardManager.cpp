/*
 * Fixes the event's end once in the player data, then derives the days left from that stored text
 * each frame. Remote values are read only while no usable end is stored, so a later remote change
 * does not move it.
 */
#include "game/gameplay/countdowns/CountDownAwardManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "game/foundation/DateCode.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/Utilities.h"
#include "game/gameplay/countdowns/detail/CountdownClock.h"
#include "platform/standins/firebase/RemoteConfig.h"

namespace Managers {
namespace {

using Models::PlayerData;

// A remote whole number, or `fallback` when it can't be read.
int RemoteNumber(const char* key, int fallback) {
  // A value that throws and one that is no whole number both end in the fallback, so month and day
  // fall back separately: an unreadable month with day 5 gives 5 December.
  try {
    const std::string text = vendor::firebase::FirebaseRemoteConfig::DefaultInstance().GetValue(key).StringValue();
    return Utilities::ParseWholeNumber(text).value_or(fallback);
  } catch (const std::exception&) {
    return fallback;
  }
}

std::string EventEndCode() {
  Models::CivilTime end{CountDownAwardManager::kEventYear,
                        RemoteNumber(CountDownAwardManager::kMonthKey, CountDownAwardManager::kDefaultMonth),
                        RemoteNumber(CountDownAwardManager::kDayKey, CountDownAwardManager::kDefaultDay),
                        23, 59, 59};
  // Month 2 with day 30 makes no date, so both parts are then replaced together.
  if (std::optional<std::string> code = Models::DateCode::Unspecified(end)) return *code;
  end.month = CountDownAwardManager::kDefaultMonth;
  end.day = CountDownAwardManager::kDefaultDay;
  return Models::DateCode::Unspecified(end).value_or(std::string());
}

}  // namespace

void CountDownAwardManager::OnUpdate() {
  std::optional<std::int64_t> end = countdowns::Read(PlayerData::LastOneYearPlayDate());
  if (!end) {
    PlayerData::SetLastOneYearPlayDate(EventEndCode());
    // Reading back what was stored lets this same frame show the count; if it still does not read,
    // the text is left alone.
    end = countdowns::Read(PlayerData::LastOneYearPlayDate());
  }
  engine::ui::Text* text = countDownText.get();
  if (!text || !end) return;
  // Division drops the part day, so 47 hours left shows "01 ", and the clamp turns a past end into
  // 0.
  const std::int64_t days = std::max<std::int64_t>(0, (*end - countdowns::LocalNowTicks()) / countdowns::kTicksPerDay);
  char shown[24];
  std::snprintf(shown, sizeof shown, "%02lld ", static_cast<long long>(days));
  text->setText(shown);
}

}  // namespace Managers
