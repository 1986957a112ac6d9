# Widgets, tweens and animation: 10,000 running tweens in one frame (budget 1 ms) and a screen's
# frame of 200 widgets with 50 tweens (budget 0.1 ms).
sniper_benchmark(ui_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp
  DEPS platform_tween platform_ui platform_anim)
