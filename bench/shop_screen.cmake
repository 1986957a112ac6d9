# The shop screen over a generated catalogue of 300 weapons: the first opening, which makes the
# cells and dots (budget 5 ms), later openings and tab changes, which reuse and trim them (1 ms),
# and a swipe's settle (0.2 ms).
if(TARGET game_screens)
  sniper_benchmark(shop_screen_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/shop_screen_bench.cpp DEPS game_screens game_gameplay game_ui)
  target_compile_definitions(shop_screen_bench PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
