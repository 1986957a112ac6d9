# Writes the commit the sources are at into a C++ source file, the text resource "commit_hash".
# Run by the build (platform/engine/CMakeLists.txt) on every build; the file is rewritten only when
# the commit changed, so nothing recompiles otherwise. Without git the text is empty, and the
# resource reads as absent.
#
#   cmake -DSOURCE_DIR=<repository> -DOUTPUT=<file.cpp> -P cmake/CommitHash.cmake

set(hash "")
find_program(GIT_PROGRAM git)
if(GIT_PROGRAM)
  execute_process(COMMAND ${GIT_PROGRAM} -C "${SOURCE_DIR}" rev-parse HEAD
                  OUTPUT_VARIABLE hash RESULT_VARIABLE result
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # Only a hexadecimal commit id goes into the source file.
  if(NOT result EQUAL 0 OR NOT hash MATCHES "^[0-9a-f]+$")
    set(hash "")
  endif()
endif()

set(content "// Written by the build (cmake/CommitHash.cmake): the commit the game was built from.
namespace engine::detail {
extern const char* const kBuildCommitHash;
const char* const kBuildCommitHash = \"${hash}\";
}  // namespace engine::detail
")

set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
