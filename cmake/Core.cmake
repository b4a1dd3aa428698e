# The headless core: data model, controller state and persistence, plus the
# host-side pieces that need no GUI (parameter hand-off, host type). Tests,
# benchmarks and tools link it without a window.

file(GLOB VANTOR_CORE_SOURCES CONFIGURE_DEPENDS
    model/*.cpp
    state/*.cpp
    persistence/*.cpp)
list(APPEND VANTOR_CORE_SOURCES
    plugin/HandlerComp.cpp
    plugin/PluginHostType.cpp)

add_library(vantor_core STATIC ${VANTOR_CORE_SOURCES})
target_include_directories(vantor_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vantor_core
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
set_target_properties(vantor_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
