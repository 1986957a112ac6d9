if(TARGET game_gameplay)
  sniper_benchmark(enemies_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/enemies_bench.cpp DEPS game_gameplay)
endif()
