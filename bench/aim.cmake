if(TARGET game_gameplay)
  sniper_benchmark(aim_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/aim_bench.cpp DEPS game_gameplay game_ui game_screens)
endif()
