#pragma once
// The AppLovin mediation service's settings asset and load-time hook. The program's composition
// root calls RegisterTypes once, after the ads module's.

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

void RegisterTypes();

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
