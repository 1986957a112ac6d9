find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_BULLET REQUIRED IMPORTED_TARGET bullet)
sniper_benchmark(physics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp DEPS platform_physics PkgConfig::BENCH_BULLET)
