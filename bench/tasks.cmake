# Tasks: resuming a thousand awaiters in one drain, and a frame with ten thousand delays pending.
sniper_benchmark(task_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/task_bench.cpp DEPS platform_engine)
