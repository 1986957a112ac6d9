# Localization: a text lookup, a formatted lookup, and a language change with its views' refresh.
sniper_benchmark(localization_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/localization_bench.cpp
                 DEPS sdk_localization platform_ui)
