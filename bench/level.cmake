if(TARGET game_gameplay)
  sniper_benchmark(level_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/level_bench.cpp DEPS game_gameplay game_ui game_screens)
endif()
