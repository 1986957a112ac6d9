# AppLovin: what a show of the interstitial over several units costs the main thread.
sniper_benchmark(applovin_fullscreen_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/applovin_fullscreen_bench.cpp DEPS sdk_ads_applovin)
target_compile_definitions(applovin_fullscreen_bench PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
