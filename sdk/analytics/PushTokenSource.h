#pragma once
// Where the attribution service reads the push token it sends for uninstall tracking. The token
// belongs to the notification module, which sits a layer above analytics: that module offers
// itself here when it is made, and a reader that asks before then is answered at the offer.
//
//   PushTokenSource::WhenOffered([](IPushTokenSource& source) {
//     source.WhenTokenKnown([&source] { Send(source.PushToken()); });
//   });
//
// Main thread. The slot lets go of its source and its waiting readers at SingletonRegistry::Reset,
// with the module singletons.

#include <functional>
#include <string>

namespace QuillmoorGames::OndrelModule {

class IPushTokenSource {
 public:
  // Calls `callback` once the source knows its token (at once when it already does).
  virtual void WhenTokenKnown(std::function<void()> callback) = 0;
  // The token; empty when none was given.
  virtual const std::string& PushToken() const = 0;

 protected:
  ~IPushTokenSource() = default;
};

namespace PushTokenSource {

// Makes `source` the one readers get, and answers the readers waiting for one.
void Offer(IPushTokenSource& source);
// Runs `reader` with the offered source: now when there is one, else at the offer.
void WhenOffered(std::function<void(IPushTokenSource&)> reader);

}  // namespace PushTokenSource

}  // namespace QuillmoorGames::OndrelModule
