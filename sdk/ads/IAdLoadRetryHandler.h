#pragma once
// IAdLoadRetryHandler: the count of consecutive failed loads of an ad-kind controller, which sets
// the wait before its next retry.

namespace QuillmoorGames::TolvaneModule {

class IAdLoadRetryHandler {
 public:
  virtual ~IAdLoadRetryHandler() = default;
  virtual int RetryAttempt() const = 0;
  virtual void SetRetryAttempt(int retryAttempt) = 0;
};

}  // namespace QuillmoorGames::TolvaneModule
