# Ads: what reporting one paid impression costs the main thread.
sniper_benchmark(ads_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ads_bench.cpp DEPS sdk_ads)
target_compile_definitions(ads_bench PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
