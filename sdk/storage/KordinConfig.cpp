/*
 * The constructor sets the default phrase before any loading; DeclareFields ties the asset's
 * "PassPhrase" entry to that member.
 */
#include "sdk/storage/KordinConfig.h"

#include "sdk/storage/Encryptor.h"

namespace QuillmoorGames::KordinModule {

KordinConfig::KordinConfig() : PassPhrase(Encryptor::DefaultPassPhrase()) {}

void KordinConfig::DeclareFields(engine::FieldList<KordinConfig>& fields) {
  fields.Add("PassPhrase", &KordinConfig::PassPhrase);
}

}  // namespace QuillmoorGames::KordinModule
