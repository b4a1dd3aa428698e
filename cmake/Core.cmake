# The headless core: data model, persistence and controller state (with the
# parameter hand-off and the host type). Tests, benchmarks and tools link it
# without a window.

file(GLOB VANTOR_CORE_SOURCES CONFIGURE_DEPENDS
    model/*.cpp
    state/*.cpp
    persistence/*.cpp)

# Our code is built once as it ships and, for the sanitizer tests, once more
# instrumented (suffix _asan); both link the same compiled JUCE modules, so
# JUCE is not compiled again for the sanitizer run.
set(VANTOR_ASAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

function(vantor_add_core suffix)
    set(target vantor_core${suffix})
    add_library(${target} STATIC ${VANTOR_CORE_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target}
        PUBLIC
            vantor_juce_core
            vantor_resources
            juce::juce_core
            juce::juce_events
            juce::juce_data_structures
            juce::juce_audio_basics
            juce::juce_audio_devices
        PRIVATE
            juce::juce_recommended_warning_flags)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(suffix STREQUAL "_asan")
        target_compile_options(${target} PRIVATE ${VANTOR_ASAN_FLAGS})
    endif()
endfunction()

vantor_add_core("")
if(VANTOR_BUILD_TESTS AND VANTOR_ASAN_TESTS)
    vantor_add_core("_asan")
endif()
