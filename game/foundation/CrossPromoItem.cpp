/*
 * Binds the entry's fields to their names for loading and saving, and reads promoName through its
 * own codec. That codec is what refuses a name that would collide with the player record.
 */
#include "game/foundation/CrossPromoItem.h"

#include "game/foundation/PlayerData.h"

namespace Models {

// The quoted names are the serialized ones, so renaming one cuts it off from files already
// written.
void CrossPromoItem::DeclareFields(engine::FieldList<CrossPromoItem>& fields) {
  fields.Add("promoAndroidUrl", &CrossPromoItem::promoAndroidUrl)
      .Add("promoIosUrl", &CrossPromoItem::promoIosUrl)
      .Add("impressionAndroidUrl", &CrossPromoItem::impressionAndroidUrl)
      .Add("impressionIosUrl", &CrossPromoItem::impressionIosUrl)
      .Add("deepLinkAppId", &CrossPromoItem::deepLinkAppId)
      .Add("appID", &CrossPromoItem::appID)
      .Add("promoImage", &CrossPromoItem::promoImage)
      .Add("oddRatio", &CrossPromoItem::oddRatio)
      .Add("promoOddMin", &CrossPromoItem::promoOddMin)
      .Add("promoOddMax", &CrossPromoItem::promoOddMax)
      .Add("clickValue", &CrossPromoItem::clickValue)
      .Add("promoName", &CrossPromoItem::promoName);
}

}  // namespace Models

bool engine::FieldCodec<Models::CrossPromoName>::Read(const Json& in, Models::CrossPromoName& name,
                                                      FieldReader& reader) {
  // Read into a local first, so name keeps its old value when the text is unreadable or refused.
  std::string text;
  if (!FieldCodec<std::string>::Read(in, text, reader)) return false;
  if (Models::PlayerData::IsRecordKey(text)) {
    reader.Fail("promoName \"" + text + "\" is a player record key");
    return false;
  }
  name.value = std::move(text);
  return true;
}
