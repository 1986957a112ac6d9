# The SDK core: what a log call costs, below the active level and above it.
sniper_benchmark(logger_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/logger_bench.cpp DEPS sdk_core)
