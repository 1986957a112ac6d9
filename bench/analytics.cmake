# Analytics: what one event costs the main thread, sent through the hub to the Firebase stand-in.
sniper_benchmark(analytics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/analytics_bench.cpp DEPS sdk_analytics)
target_compile_definitions(analytics_bench PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
