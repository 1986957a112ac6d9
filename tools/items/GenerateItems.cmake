# Writes the game's item records from tools/items/items.tsv:
#
#   cmake -P tools/items/GenerateItems.cmake              (from the repository root)
#   cmake -DCONTENT=<folder> -P tools/items/GenerateItems.cmake
#
# One settings asset per line, <content>/Resources/Items/<file>.json, and the item listed under its
# id in <content>/Resources/Config/FendrelConfig.json's "itemDatabase" (other entries and members of
# that file are kept). The fields column holds numbers (and true or false); id and title are text. Run it after changing the table and commit what it wrote.

cmake_minimum_required(VERSION 3.20)

get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
if(NOT CONTENT)
  set(CONTENT "${root}/content")
endif()
set(catalogue_file "${CONTENT}/Resources/Config/FendrelConfig.json")

file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/items.tsv" lines ENCODING UTF-8)
if(EXISTS "${catalogue_file}")
  file(READ "${catalogue_file}" catalogue)
else()
  set(catalogue "{}")
endif()
string(JSON has_database ERROR_VARIABLE no_database GET "${catalogue}" itemDatabase)
if(no_database)
  string(JSON catalogue SET "${catalogue}" itemDatabase "{}")
endif()

set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE "\t" ";" cells "${line}")
  list(LENGTH cells cell_count)
  if(cell_count LESS 7)
    message(FATAL_ERROR "items.tsv: expected at least 7 tab-separated cells: ${line}")
  endif()
  list(GET cells 0 kind)
  list(GET cells 1 id)
  list(GET cells 2 file)
  list(GET cells 3 title)
  list(GET cells 4 max_quantity)
  list(GET cells 5 item_type)
  list(GET cells 6 reward_value)

  # Written by hand rather than through string(JSON), so numbers stay as the table has them.
  set(json "{\n  \"type\": \"${kind}\",\n  \"id\": \"${id}\",\n  \"title\": \"${title}\",\n")
  string(APPEND json "  \"maxQuantity\": ${max_quantity},\n  \"itemType\": ${item_type},\n  \"rewardValue\": ${reward_value}")
  if(cell_count GREATER 7)
    list(GET cells 7 fields)
    string(REPLACE " " ";" fields "${fields}")
    foreach(field IN LISTS fields)
      if(NOT field MATCHES "^([A-Za-z]+)=(-?[0-9]+(\\.[0-9]+)?|true|false)$")
        message(FATAL_ERROR "items.tsv: field '${field}' of ${id} is not name=number")
      endif()
      string(APPEND json ",\n  \"${CMAKE_MATCH_1}\": ${CMAKE_MATCH_2}")
    endforeach()
  endif()
  string(APPEND json "\n}")
  file(WRITE "${CONTENT}/Resources/Items/${file}.json" "${json}\n")
  string(JSON catalogue SET "${catalogue}" itemDatabase "${id}" "\"Items/${file}\"")
  math(EXPR count "${count} + 1")
endforeach()

file(WRITE "${catalogue_file}" "${catalogue}\n")
message(STATUS "GenerateItems: ${count} items written to ${CONTENT}/Resources/Items")
