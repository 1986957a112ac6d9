#include "sdk/privacy/PrivacyPolicyConfig.h"

namespace QuillmoorGames::PrivacyPolicyPopup {

void CheckedUrl::DeclareFields(engine::FieldList<CheckedUrl>& fields) {
  fields.Add("valid", &CheckedUrl::valid)
      .Add("message", &CheckedUrl::message)
      // "type" names an asset's type in settings files, so the message kind is stored under another name.
      .Add("messageType", &CheckedUrl::type)
      .Add("url", &CheckedUrl::url);
}

void PrivacyPolicyConfig::DeclareFields(engine::FieldList<PrivacyPolicyConfig>& fields) {
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled)
      .Add("privacyPolicyURL", &PrivacyPolicyConfig::privacyPolicyURL)
      .Add("termsAndConditionsURL", &PrivacyPolicyConfig::termsAndConditionsURL)
      .Add("Mode", &PrivacyPolicyConfig::Mode, &PrivacyPolicyConfig::SetMode)
      // A negative wait would time the fetch out before it began.
      .Add("fetchRequestTimeout", &PrivacyPolicyConfig::fetchRequestTimeout, engine::Range{0, 600})
      .Add("privacyPolicyTextFetchURL", &PrivacyPolicyConfig::privacyPolicyTextFetchURL)
      .Add("termsAndConditionsTextFetchURL", &PrivacyPolicyConfig::termsAndConditionsTextFetchURL)
      .Add("privacyPolicyText", &PrivacyPolicyConfig::privacyPolicyText)
      .Add("termsAndConditionsText", &PrivacyPolicyConfig::termsAndConditionsText)
      .Add("portraitTemplate", &PrivacyPolicyConfig::portraitTemplate)
      .Add("wideScreenTemplate", &PrivacyPolicyConfig::wideScreenTemplate)
      .Add("_androidSystemBackButtonEnabled", &PrivacyPolicyConfig::_androidSystemBackButtonEnabled);
}

}  // namespace QuillmoorGames::PrivacyPolicyPopup
