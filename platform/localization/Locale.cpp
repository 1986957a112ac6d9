/*
 * Ties a locale's three texts to the field names of its asset, and takes the system's locale code
 * from the current phone.
 */
#include "platform/localization/Locale.h"

#include "platform/os/Phone.h"

namespace engine::localization {

void Locale::DeclareFields(FieldList<Locale>& fields) {
  fields.Add("code", &Locale::code_).Add("name", &Locale::name_).Add("nativeName", &Locale::nativeName_);
}

std::string SystemLocaleCode() { return os::Phone::Current().systemLanguage(); }

}  // namespace engine::localization
