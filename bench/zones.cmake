if(TARGET game_gameplay)
  sniper_benchmark(zones_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/zones_bench.cpp DEPS game_gameplay game_ui game_screens)
endif()
