# Scene state: a frame with 2,000 renderers, 50 particle effects and 30 sound sources changing
# state (budget 0.2 ms).
sniper_benchmark(scenestate_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenestate_bench.cpp
  DEPS platform_render platform_audio)
