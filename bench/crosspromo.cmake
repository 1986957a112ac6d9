# Cross-promotion: the start's main-thread work up to its first request, over a 500-entry download cache;
# a card's image decoded from its cached file.
sniper_benchmark(crosspromo_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/crosspromo_bench.cpp DEPS sdk_crosspromo)
target_compile_definitions(crosspromo_bench PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(crosspromo_bench PRIVATE PkgConfig::STB)
