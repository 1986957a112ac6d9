#pragma once
// The simple name of a type, as log lines and singleton object names use it: without namespaces
// and template arguments ("Fendrel" for QuillmoorGames::FendrelModule::Fendrel, "Holder" for
// Holder<int>). Thread-safe; each type's name is worked out once.

#include <string>
#include <typeinfo>

namespace QuillmoorGames {

std::string SimpleTypeName(const std::type_info& type);

}  // namespace QuillmoorGames
