if(TARGET game_screens)
  sniper_benchmark(shop_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/shop_bench.cpp DEPS game_gameplay game_ui game_screens)
endif()
