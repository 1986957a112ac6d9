/*
 * Brings one source and its readers together in either order of arrival: readers that come first
 * wait in the slot, later ones run at once.
 */
#include "sdk/analytics/PushTokenSource.h"

#include <utility>
#include <vector>

#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::OndrelModule::PushTokenSource {
namespace {

struct Slot {
  IPushTokenSource* source = nullptr;
  std::vector<std::function<void(IPushTokenSource&)>> waiting;
};

Slot& TheSlot() { return Toskel::ClassState<Slot>::Get(); }

}  // namespace

void Offer(IPushTokenSource& source) {
  Slot& slot = TheSlot();
  slot.source = &source;
  // The list is emptied before any reader runs, so a reader that calls WhenOffered again cannot
  // alter the vector being walked.
  std::vector<std::function<void(IPushTokenSource&)>> waiting = std::exchange(slot.waiting, {});
  for (auto& reader : waiting) reader(source);
}

void WhenOffered(std::function<void(IPushTokenSource&)> reader) {
  Slot& slot = TheSlot();
  if (slot.source) return reader(*slot.source);
  slot.waiting.push_back(std::move(reader));
}

}  // namespace QuillmoorGames::OndrelModule::PushTokenSource
