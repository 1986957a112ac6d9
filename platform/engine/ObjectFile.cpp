// Object files: parsing, instantiating and cloning object trees.

#include "platform/engine/detail/Content.h"

namespace engine::detail {

std::shared_ptr<Asset> ReadObjectFile(const Json&, FieldReader& reader) {
  reader.Fail("object files are not read yet");
  return nullptr;
}

}  // namespace engine::detail
