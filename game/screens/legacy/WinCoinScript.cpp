/*
 * Pays a gain into the stored coin total a step at a time, so the stored and shown totals rise
 * together. Gain and WinCoin both go through StartCounting, and OnUpdate does the paying while
 * control is set.
 */
#include "game/screens/legacy/WinCoinScript.h"

#include <string>

#include "game/screens/legacy/CoinTotal.h"

namespace {

constexpr double kGainWaitSeconds = 2;

}  // namespace

void WinCoinScript::DeclareFields(engine::FieldList<WinCoinScript>& fields) {
  fields.Add("gainedCoin", &WinCoinScript::gainedCoin)
      .Add("totCoinTx", &WinCoinScript::totCoinTx)
      .Add("amount", &WinCoinScript::amount);
}

void WinCoinScript::OnUpdate() {
  const int total = Legacy::StoredTotal();
  Legacy::Write(totCoinTx.get(), total);
  oldCoin = total;
  if (!control) return;
  // A gain of 50 is paid over ten frames; the eleventh finds newCoin at 0, stops and clears the
  // gain text.
  if (newCoin != 0 && lowCount >= 1) {
    newCoin -= Legacy::kCountStep;
    mainCount += Legacy::kCountStep;
    lowCount -= Legacy::kCountStep;
    Legacy::Write(totCoinTx.get(), mainCount);
    Legacy::StoreTotal(mainCount);
  } else {
    control = false;
    Legacy::Write(amount.get(), std::string());
    oldCoin = mainCount;
  }
}

void WinCoinScript::Gain() {
  if (std::optional<int> gain = Legacy::ReadWholeNumber(gainedCoin.get())) lastGain_ = *gain;
  Legacy::Write(amount.get(), "+" + std::to_string(lastGain_));
  StartCounting(lastGain_);
  StartRoutine(Wait());
}

void WinCoinScript::WinCoin(int value) { StartCounting(value); }

void WinCoinScript::StartCounting(int value) {
  // Starts from the total OnUpdate last read, so an update has to have run before counting begins.
  mainCount = oldCoin;
  newCoin = value;
  lowCount = static_cast<float>(value);
  control = true;
}

engine::Routine WinCoinScript::Wait() { co_await engine::WaitRealSeconds(kGainWaitSeconds); }
