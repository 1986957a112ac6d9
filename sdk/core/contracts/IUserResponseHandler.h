#pragma once
// A module that asks the user something during its start (consent, notification permission,
// forced update) and reports how long the answer took, for the start-up tracker.

namespace QuillmoorGames::Toskel {

class IUserResponseHandler {
 public:
  virtual ~IUserResponseHandler() = default;
  // Seconds the user spent answering the module's own prompt.
  virtual double UserResponseDuration() const = 0;
};

}  // namespace QuillmoorGames::Toskel
