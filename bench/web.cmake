# Web requests: what starting a request and taking its answer costs the main thread, against a
# loopback server; what turning a policy's markdown into rich text costs.
if(SNIPER_TESTS)
  sniper_benchmark(web_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/web_bench.cpp DEPS platform_web platform_web_testing platform_ui)
endif()
