sniper_benchmark(nav_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/nav_bench.cpp DEPS platform_nav)
