#pragma once
// The simple name of a type, as logger names and singleton object names use it: every namespace
// qualifier dropped, also inside template arguments ("Fendrel" for
// QuillmoorGames::FendrelModule::Fendrel, "Holder<Item>" for a::Holder<b::Item>), anonymous
// namespaces included. Worked out once per type, since the logging shortcuts ask on every call.
// Thread-safe.

#include <string>
#include <typeinfo>

namespace QuillmoorGames {

std::string SimpleTypeName(const std::type_info& type);

}  // namespace QuillmoorGames
