/*
 * Turns the current phone's advertising-id mode into a single immediate callback, made before
 * Request returns.
 */
#include "platform/os/AdvertisingIdentifier.h"

#include "platform/os/Phone.h"

namespace os {

bool IosAdvertisingIdentifier::Request(const Callback& callback) {
  Phone& phone = Phone::Current();
  if (phone.operatingSystem() != OperatingSystem::Ios) return false;
  switch (phone.advertisingIdMode()) {
    case AdvertisingIdMode::Available:
      callback(phone.advertisingId(), true, "");
      break;
    case AdvertisingIdMode::Empty:
      callback("", false, "");
      break;
    // Both failures give the same answer, which differs from the empty-id case by its error text
    // alone.
    case AdvertisingIdMode::LookupFails:
    case AdvertisingIdMode::ReadFails:
      callback("", false, phone.failureMessage());
      break;
  }
  return true;
}

}  // namespace os
