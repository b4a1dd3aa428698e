# One test executable for every test file (tests/*.cpp, among them
# test_timed_midi_queue.cpp), so JUCE is linked once and not compiled again
# per file. Test support (fixtures, the emulated instrument) lives in
# tests/support.

find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB VANTOR_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp tests/support/*.cpp)
# The editor stress test runs with the unit tests too, so the sanitizer run
# of the normal tree covers it.
list(APPEND VANTOR_TEST_SOURCES tests/stress/test_editor_stress.cpp)
if(NOT VANTOR_BUILD_PLUGIN)
    list(FILTER VANTOR_TEST_SOURCES EXCLUDE REGEX "test_plugin_hosting[^/]*\\.cpp$")
endif()

# A second process for the collection's tests (two writers at once, a kill
# during an import).
add_executable(vantor_collection_tool tests/tools/collection_tool.cpp)
target_link_libraries(vantor_collection_tool PRIVATE vantor_core)

function(vantor_add_tests suffix)
    set(target vantor_tests${suffix})
    add_executable(${target} ${VANTOR_TEST_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE vantor_plugin_lib${suffix} vantor_lib_commands${suffix} GTest::gtest GTest::gmock)
    add_dependencies(${target} vantor_collection_tool)
    target_compile_definitions(${target} PRIVATE "VANTOR_COLLECTION_TOOL=\"$<TARGET_FILE:vantor_collection_tool>\"")
    target_compile_definitions(${target} PRIVATE
        "VANTOR_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\""
        "VANTOR_BINARY_DIR=\"${PROJECT_BINARY_DIR}\""
        "VANTOR_LIB_PROGRAM=\"$<TARGET_FILE:vantor-lib>\"")
    # The import test runs the program as a process of its own.
    add_dependencies(${target} vantor-lib)

    if(suffix STREQUAL "_asan")
        target_compile_options(${target} PRIVATE ${VANTOR_ASAN_FLAGS})
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
        set(prefix "asan.")
    else()
        set(prefix "")
    endif()

    # The hosting tests load the built bundles through JUCE's own hosting classes.
    if(VANTOR_BUILD_PLUGIN)
        add_dependencies(${target} VantorPlugin_VST3 VantorPlugin_LV2)
        target_compile_definitions(${target} PRIVATE
            "VANTOR_LV2_URI=\"${VANTOR_LV2_URI}\""
            "VANTOR_VST3_BUNDLE=\"$<GENEX_EVAL:$<TARGET_PROPERTY:VantorPlugin_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>\""
            "VANTOR_LV2_BUNDLE=\"$<GENEX_EVAL:$<TARGET_PROPERTY:VantorPlugin_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>\"")
    endif()

    gtest_discover_tests(${target} TEST_PREFIX "${prefix}" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

vantor_add_tests("")
# The same tests with our code under AddressSanitizer and UndefinedBehaviorSanitizer.
if(VANTOR_ASAN_TESTS)
    vantor_add_tests("_asan")
endif()

# The thread stress tests: the controller state alone and the whole
# processor. A ThreadSanitizer tree (-DVANTOR_SANITIZE=thread) builds just
# this target.
add_executable(vantor_stress_tests
    tests/stress/test_thread_stress.cpp
    tests/stress/test_processor_stress.cpp
    tests/stress/test_timed_queue_stress.cpp
    tests/stress/test_editor_stress.cpp
    tests/support/EmulatedProphet6.cpp
    tests/TestMain.cpp)
target_include_directories(vantor_stress_tests PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(vantor_stress_tests PRIVATE vantor_plugin_lib GTest::gtest)
gtest_discover_tests(vantor_stress_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

# Includes point down the layers only (model < persistence < state < plugin
# < ui): the tree itself, and the check on a small tree with upward includes.
add_test(NAME layers.includes_point_down
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/tests/layers/check_layers.cmake)
add_test(NAME layers.check_names_upward_includes
         COMMAND ${CMAKE_COMMAND} -DWORK_DIR=${PROJECT_BINARY_DIR}/layers -P ${PROJECT_SOURCE_DIR}/tests/layers/test_check_layers.cmake)

# Real windows under Xvfb: the built VST3 and LV2 hosted through JUCE's
# classes with their editors on screen, and the standalone application's
# screenshots. tests/xvfb/run.sh starts a private X server of its own.
if(VANTOR_BUILD_PLUGIN)
    function(vantor_add_xvfb_tests suffix plugin lv2_uri)
        set(target vantor_xvfb_tests${suffix})
        add_executable(${target} tests/xvfb/test_editor_windows.cpp tests/xvfb/test_held_x_events.cpp tests/support/PluginHosting.cpp tests/TestMain.cpp)
        target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
        target_link_libraries(${target} PRIVATE vantor_plugin_lib${suffix} GTest::gtest)
        add_dependencies(${target} ${plugin}_VST3 ${plugin}_LV2)
        target_compile_definitions(${target} PRIVATE
            "VANTOR_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\""
            "VANTOR_LV2_URI=\"${lv2_uri}\""
            "VANTOR_VST3_BUNDLE=\"$<GENEX_EVAL:$<TARGET_PROPERTY:${plugin}_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>\""
            "VANTOR_LV2_BUNDLE=\"$<GENEX_EVAL:$<TARGET_PROPERTY:${plugin}_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>\"")
        if(suffix STREQUAL "_asan")
            target_sources(${target} PRIVATE tests/support/SanitizerDefaults.cpp)
            target_compile_options(${target} PRIVATE ${VANTOR_ASAN_FLAGS})
            # The runtime must be in the host before it loads the instrumented bundles.
            target_link_options(${target} PRIVATE -fsanitize=address,undefined)
        endif()
    endfunction()

    vantor_add_xvfb_tests("" VantorPlugin "${VANTOR_LV2_URI}")
    add_dependencies(vantor_xvfb_tests VantorPlugin_Standalone vantor-lib)   # the standalone scripts use both
    add_test(NAME xvfb.editor_windows
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/xvfb/run.sh ${PROJECT_BINARY_DIR})
    set_tests_properties(xvfb.editor_windows PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)

    # lilv's report on the built LV2 bundle: no warnings, no empty fields; and
    # the check on damaged copies of the bundle, which it must refuse.
    add_test(NAME lv2.lv2info
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/lv2/check_lv2info.sh ${PROJECT_BINARY_DIR})
    add_test(NAME lv2.lv2info_refuses_damage
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/lv2/test_check_lv2info.sh ${PROJECT_BINARY_DIR})

    # The same editor windows with our plug-in code under AddressSanitizer and
    # UndefinedBehaviorSanitizer: a second plug-in (VST3 and LV2 only) from
    # vantor_plugin_lib_asan, hosted by an instrumented test program. It has a
    # name, plug-in code and LV2 URI of its own, so no host can take it for
    # the real one, and it is never installed; Ardour and pluginval test
    # VantorPlugin's bundles by their paths.
    if(VANTOR_ASAN_TESTS)
        set(VANTOR_ASAN_LV2_URI "${VANTOR_LV2_URI}-asan")
        juce_add_plugin(VantorPluginAsan
            PRODUCT_NAME "Prophet 6 Vantor ASan"
            COMPANY_NAME "Vantor"
            COMPANY_EMAIL "mailto:support@vantor-audio.com"
            COMPANY_WEBSITE "https://vantor-audio.com"
            VERSION ${PROJECT_VERSION}
            PLUGIN_MANUFACTURER_CODE Vntr
            PLUGIN_CODE Ph6A
            IS_SYNTH TRUE
            NEEDS_MIDI_INPUT TRUE
            NEEDS_MIDI_OUTPUT TRUE
            IS_MIDI_EFFECT FALSE
            EDITOR_WANTS_KEYBOARD_FOCUS FALSE
            COPY_PLUGIN_AFTER_BUILD FALSE
            VST3_CATEGORIES Instrument Synth
            LV2URI "${VANTOR_ASAN_LV2_URI}"
            FORMATS VST3 LV2)
        target_compile_definitions(VantorPluginAsan PUBLIC
            "JucePlugin_LV2URI=\"${VANTOR_ASAN_LV2_URI}\""
            JUCE_VST3_CAN_REPLACE_VST2=0)
        # JUCE's format wrappers stay uninstrumented, as its modules do.
        target_sources(VantorPluginAsan PRIVATE plugin/PluginEntry.cpp)
        foreach(format VST3 LV2)
            target_link_options(VantorPluginAsan_${format} PRIVATE ${VANTOR_SQLITE3_SHARED_OBJECT_OPTIONS})
        endforeach()
        target_link_libraries(VantorPluginAsan
            PRIVATE
                vantor_plugin_lib_asan
                juce::juce_recommended_warning_flags)
        foreach(format VST3 LV2)
            target_link_options(VantorPluginAsan_${format} PRIVATE -fsanitize=address,undefined)
        endforeach()

        # JUCE writes an LV2 bundle's manifest by loading the binary into its
        # helper program; an instrumented binary loads only into a process
        # that starts with the sanitizer runtime ("ASan runtime does not come
        # first in initial library list"), so the helper links it. It loads
        # the uninstrumented LV2 just as well and writes the same files.
        target_link_options(juce_lv2_helper PRIVATE -fsanitize=address,undefined)

        vantor_add_xvfb_tests("_asan" VantorPluginAsan "${VANTOR_ASAN_LV2_URI}")
        # The hosted editors only: the standalone screenshots are not repeated.
        add_test(NAME asan.xvfb.editor_windows
                 COMMAND bash ${PROJECT_SOURCE_DIR}/tests/xvfb/run.sh ${PROJECT_BINARY_DIR} asan)
        set_tests_properties(asan.xvfb.editor_windows PROPERTIES TIMEOUT 600)
    endif()
endif()
