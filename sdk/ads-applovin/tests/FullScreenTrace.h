/*
 * Turns the signals of a fullscreen ad into a list of strings, so a test can compare a whole
 * sequence at once. The constructor connects a lambda per signal, and each goes through Add, which
 * appends to events and threads together; the same index in both therefore describes the same
 * event. The shown records have their own index, as only Shown adds to them.
 */
#pragma once
// The events of a fullscreen ad as text, in the order they came, with the thread each came on
// and the records Shown carried ("Loaded", "Closed(true)", "ErrorDataObtained(Load -2)").

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Signal.h"
#include "sdk/ads/IAd.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin::testing {

// The lambdas capture this, so a Trace must stay where it was built while connected.
class Trace {
 public:
  using Texts = std::vector<std::string>;

  explicit Trace(IAdFullScreen& ad) : ad_(ad) {
    connections_.emplace_back(ad.FailedToLoad().Connect([this] { Add("FailedToLoad"); }));
    connections_.emplace_back(ad.Loaded().Connect([this] { Add("Loaded"); }));
    connections_.emplace_back(ad.LoadedStatusChanged().Connect([this] { Add("LoadedStatusChanged"); }));
    connections_.emplace_back(ad.Shown().Connect([this](std::shared_ptr<AdDTO> record) {
      Add("Shown");
      // Keeps the pointer, not a copy, so later writes to the record show up here too.
      shownRecords.push_back(record);
    }));
    connections_.emplace_back(ad.Clicked().Connect([this] { Add("Clicked"); }));
    connections_.emplace_back(ad.FailedToShow().Connect([this] { Add("FailedToShow"); }));
    connections_.emplace_back(ad.Closed().Connect([this](bool value) { Add(value ? "Closed(true)" : "Closed(false)"); }));
    connections_.emplace_back(ad.AdDataObtained().Connect([this](std::shared_ptr<AdDTO>) { Add("AdDataObtained"); }));
    connections_.emplace_back(ad.RevenueDataObtained().Connect(
        [this](std::shared_ptr<AdDTO>, std::shared_ptr<AdRevenueDTO>) { Add("RevenueDataObtained"); }));
    connections_.emplace_back(ad.ErrorDataObtained().Connect(
        [this](std::shared_ptr<AdDTO>, std::shared_ptr<AdErrorDTO> error) {
          // The error must not be null. Without a reason the text keeps its space:
          // "ErrorDataObtained(Load )".
          Add("ErrorDataObtained(" + std::string(ToString(error->OpType)) + " " + error->Reason.value_or("") + ")");
        }));
  }
  void Add(std::string event) {
    events.push_back(std::move(event));
    threads.push_back(std::this_thread::get_id());
  }
  Texts events;
  std::vector<std::thread::id> threads;
  std::vector<std::shared_ptr<AdDTO>> shownRecords;

 private:
  IAdFullScreen& ad_;
  // Declared last and so destroyed first, before the lists the lambdas write to.
  std::vector<engine::ScopedConnection> connections_;
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin::testing
