# League board: an opening over 50 leagues after the first, and one claim.
if(TARGET game_screens)
  sniper_benchmark(league_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/league_bench.cpp DEPS game_screens game_ui game_gameplay)
  target_compile_definitions(league_bench PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
