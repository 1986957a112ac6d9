#include "sdk/analytics/services/adjust/IAttributionInfo.h"

namespace QuillmoorGames::OndrelModule::Services::Adjust {

const NullAttribution& NullAttribution::Instance() {
  static const NullAttribution instance;  // stateless, so never reset
  return instance;
}

}  // namespace QuillmoorGames::OndrelModule::Services::Adjust
