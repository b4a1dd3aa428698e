# Benchmarks: a separate executable, never part of the test run.
find_package(benchmark REQUIRED)

add_executable(vantor_bench
    bench/bench_main.cpp
    bench/bench_editor.cpp
    bench/bench_midi.cpp
    bench/bench_panel.cpp
    bench/bench_pictures.cpp
    bench/bench_process_block.cpp
    bench/bench_transfers.cpp
    bench/bench_collection.cpp
    tests/support/EmulatedProphet6.cpp)
target_include_directories(vantor_bench PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(vantor_bench PRIVATE vantor_plugin_lib benchmark::benchmark)
# The panel benchmarks put a window on a bare X server (Xvfb).
find_package(X11 REQUIRED)
target_link_libraries(vantor_bench PRIVATE X11::X11)
