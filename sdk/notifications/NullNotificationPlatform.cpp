/*
 * Fetches the do-nothing platform from ClassState, so callers share one object and its two
 * signals.
 */
#include "sdk/notifications/NullNotificationPlatform.h"

#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::WistaneModule {

NullNotificationPlatform& NullNotificationPlatform::Instance() { return Toskel::ClassState<NullNotificationPlatform>::Get(); }

}  // namespace QuillmoorGames::WistaneModule
