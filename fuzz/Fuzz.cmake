# libFuzzer targets (fuzz/README.md). Our code is built once more, instrumented
# for libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer (suffix
# _fuzz), and with libstdc++'s bounds checks, which catch an index past the end
# of a member array that AddressSanitizer cannot see. It links the same
# compiled JUCE modules as the rest of the tree; they stay uninstrumented:
# they are large, and they are not what is fuzzed.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VANTOR_BUILD_FUZZ needs clang with libFuzzer: configure with CC=clang-14 CXX=clang++-14")
endif()

set(VANTOR_FUZZ_FLAGS
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
    -D_GLIBCXX_ASSERTIONS)

vantor_add_core("_fuzz")
target_compile_options(vantor_core_fuzz PRIVATE ${VANTOR_FUZZ_FLAGS})
vantor_add_plugin_lib("_fuzz")
target_compile_options(vantor_plugin_lib_fuzz PRIVATE ${VANTOR_FUZZ_FLAGS})

# The emulated instrument's content and the sanitizer options, in every target.
add_library(vantor_fuzz_support OBJECT fuzz/FuzzOptions.cpp tests/support/EmulatedProphet6.cpp)
target_include_directories(vantor_fuzz_support PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/fuzz)
target_link_libraries(vantor_fuzz_support PUBLIC vantor_core_fuzz)
target_compile_options(vantor_fuzz_support PRIVATE ${VANTOR_FUZZ_FLAGS})

function(vantor_add_fuzzer name library)
    add_executable(${name} fuzz/${name}.cpp)
    target_link_libraries(${name} PRIVATE vantor_fuzz_support ${library})
    target_compile_options(${name} PRIVATE ${VANTOR_FUZZ_FLAGS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()

vantor_add_fuzzer(fuzz_midi_input vantor_core_fuzz)
vantor_add_fuzzer(fuzz_sysex vantor_core_fuzz)
vantor_add_fuzzer(fuzz_files vantor_core_fuzz)
vantor_add_fuzzer(fuzz_chunks vantor_plugin_lib_fuzz)
vantor_add_fuzzer(fuzz_host vantor_plugin_lib_fuzz)
vantor_add_fuzzer(fuzz_collection_import vantor_core_fuzz)

# The seed corpus generator: plain (uninstrumented) code, run by hand after a
# change of an input format (fuzz/README.md).
add_executable(vantor_make_corpus fuzz/make_corpus.cpp tests/support/EmulatedProphet6.cpp)
target_include_directories(vantor_make_corpus PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/fuzz)
target_link_libraries(vantor_make_corpus PRIVATE vantor_plugin_lib)
