/*
 * Maps the promotion records to their JSON members. The strings are the keys looked up in the
 * remote text, so they must change together with the data; members missing from the text are
 * accepted, and so are unknown ones.
 */
#include "sdk/crosspromo/models/CrossPromo.h"

namespace QuillmoorGames::AshveldModule::Models {

void CrossPromo::DeclareFields(engine::FieldList<CrossPromo>& fields) {
  fields.Add("title", &CrossPromo::title)
      .Add("clickUrl", &CrossPromo::clickUrl)
      .Add("impressionUrl", &CrossPromo::impressionUrl)
      .Add("localImagePath", &CrossPromo::localImagePath)
      .Add("hrImages", &CrossPromo::hrImages)
      .Add("mrImages", &CrossPromo::mrImages)
      .Add("lrImages", &CrossPromo::lrImages)
      .Add("videoUrl", &CrossPromo::videoUrl)
      .Add("remoteVideoExtension", &CrossPromo::remoteVideoExtension)
      .Add("localVideoPath", &CrossPromo::localVideoPath)
      .Add("iosAppID", &CrossPromo::iosAppID)
      .Add("iosDeeplinkUrl", &CrossPromo::iosDeeplinkUrl);
}

// These two keys start with a capital, unlike those of CrossPromo. Promos must be a JSON object;
// an array makes the read fail.
void CrossPromoData::DeclareFields(engine::FieldList<CrossPromoData>& fields) {
  fields.Add("PinnedPromoId", &CrossPromoData::PinnedPromoId).Add("Promos", &CrossPromoData::Promos);
}

}  // namespace QuillmoorGames::AshveldModule::Models
