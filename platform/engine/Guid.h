#pragma once
// Random unique ids as text, for records that need an id no other record has (an ad load's record,
// say): 32 hexadecimal digits, lower case, in the hyphenated 8-4-4-4-12 form, 36 characters, with
// the version (4, random) and variant bits set as such ids carry them.
//
//   std::string uid = engine::NewGuidText();   // "3f2b8c1e-9d4a-4e7b-a1c2-5f6e7d8c9b0a"
//
// Any thread: each thread draws from its own generator, seeded once from the system's random source.
// Not for secrets.

#include <string>

namespace engine {

std::string NewGuidText();

}  // namespace engine
