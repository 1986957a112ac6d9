if(TARGET app_host)
  sniper_benchmark(campaign_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/campaign_bench.cpp DEPS app_host)
  target_compile_definitions(campaign_bench PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
