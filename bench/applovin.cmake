# AppLovin: what the banner over several units costs the frame loop.
sniper_benchmark(applovin_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/applovin_bench.cpp DEPS sdk_ads_applovin sdk_notifications)
target_compile_definitions(applovin_bench PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
