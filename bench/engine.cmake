sniper_benchmark(engine_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp DEPS platform_engine)
sniper_benchmark(engine_core_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_core_bench.cpp DEPS platform_engine)
