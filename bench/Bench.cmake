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
    bench/bench_undo.cpp
    bench/bench_compare.cpp
    bench/bench_collection.cpp
    bench/bench_collection_view.cpp
    bench/bench_readout.cpp
    tests/support/EmulatedProphet6.cpp)
target_include_directories(vantor_bench PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(vantor_bench PRIVATE vantor_plugin_lib benchmark::benchmark)
# The panel benchmarks put a window on a bare X server (Xvfb).
find_package(X11 REQUIRED)
target_link_libraries(vantor_bench PRIVATE X11::X11)

# vantor-lib as a process, start to exit: headless, no window needed.
add_executable(vantor_lib_bench bench/bench_vantor_lib.cpp)
target_include_directories(vantor_lib_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(vantor_lib_bench PRIVATE vantor_core benchmark::benchmark)
target_compile_definitions(vantor_lib_bench PRIVATE "VANTOR_LIB_PROGRAM=\"$<TARGET_FILE:vantor-lib>\"")
add_dependencies(vantor_lib_bench vantor-lib)
