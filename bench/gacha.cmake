if(TARGET game_screens)
  sniper_benchmark(gacha_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/gacha_bench.cpp DEPS game_screens game_ui game_gameplay)
  target_compile_definitions(gacha_bench PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
