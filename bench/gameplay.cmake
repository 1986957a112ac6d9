if(TARGET game_gameplay)
  sniper_benchmark(gameplay_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/gameplay_bench.cpp DEPS game_gameplay)
endif()
