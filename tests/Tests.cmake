# One test executable for every test file, so JUCE is linked once and not
# compiled again per file. Test support (fixtures, the emulated instrument)
# lives in tests/support.

find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB VANTOR_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp tests/support/*.cpp)
add_executable(vantor_tests ${VANTOR_TEST_SOURCES})
target_include_directories(vantor_tests PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(vantor_tests PRIVATE vantor_plugin_lib GTest::gtest GTest::gmock)
target_compile_definitions(vantor_tests PRIVATE
    "VANTOR_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\""
    "VANTOR_BINARY_DIR=\"${PROJECT_BINARY_DIR}\"")
gtest_discover_tests(vantor_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

# The hosting tests load the built bundles through JUCE's own hosting classes.
if(VANTOR_BUILD_PLUGIN)
    add_dependencies(vantor_tests VantorPlugin_VST3 VantorPlugin_LV2)
    target_compile_definitions(vantor_tests PRIVATE
        "VANTOR_VST3_BUNDLE=\"$<GENEX_EVAL:$<TARGET_PROPERTY:VantorPlugin_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>\""
        "VANTOR_LV2_BUNDLE=\"$<GENEX_EVAL:$<TARGET_PROPERTY:VantorPlugin_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>\"")
endif()
