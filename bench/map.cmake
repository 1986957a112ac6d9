# The hub map and the missions screen: a showing of the map with 10 pins and 50 leagues (budget
# 0.5 ms), a frame of its path animation (budget 20 us) and a refresh of the missions page
# (budget 0.1 ms).
if(TARGET game_screens)
  sniper_benchmark(map_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/map_bench.cpp DEPS game_screens game_gameplay game_ui)
  target_compile_definitions(map_bench PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
