# The plug-in: processor, host parameters and editor in vantor_plugin_lib
# (linked by the tests as well), and the JUCE plug-in target whose format
# wrappers (VST3, LV2, Standalone; AU on macOS; VST 2 with an SDK) use it.

file(GLOB_RECURSE VANTOR_UI_SOURCES CONFIGURE_DEPENDS ui/*.cpp)
file(GLOB VANTOR_PLUGIN_SOURCES CONFIGURE_DEPENDS plugin/*.cpp)
list(REMOVE_ITEM VANTOR_PLUGIN_SOURCES "${PROJECT_SOURCE_DIR}/plugin/PluginEntry.cpp")

if(UNIX AND NOT APPLE)
    find_package(Freetype REQUIRED)
endif()

function(vantor_add_plugin_lib suffix)
    set(target vantor_plugin_lib${suffix})
    add_library(${target} STATIC ${VANTOR_PLUGIN_SOURCES} ${VANTOR_UI_SOURCES})
    target_link_libraries(${target}
        PUBLIC
            vantor_core${suffix}
            vantor_fonts
            vantor_juce_gui
            juce::juce_graphics
            juce::juce_gui_basics
            juce::juce_gui_extra
            juce::juce_audio_formats
            juce::juce_audio_processors
            juce::juce_audio_utils
        PRIVATE
            juce::juce_recommended_warning_flags)
    # The embedded typefaces are read with FreeType directly (JUCE's own
    # FreeType typeface lists the machine's fonts first).
    if(UNIX AND NOT APPLE)
        target_link_libraries(${target} PRIVATE Freetype::Freetype)
    endif()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(suffix STREQUAL "_asan")
        target_compile_options(${target} PRIVATE ${VANTOR_ASAN_FLAGS})
    endif()
endfunction()

vantor_add_plugin_lib("")
if(VANTOR_BUILD_TESTS AND VANTOR_ASAN_TESTS)
    vantor_add_plugin_lib("_asan")
endif()

if(NOT VANTOR_BUILD_PLUGIN)
    return()
endif()

set(VANTOR_FORMATS VST3 LV2 Standalone)
if(APPLE AND VANTOR_BUILD_AU)
    list(APPEND VANTOR_FORMATS AU)
endif()
if(VANTOR_VST2_SDK)
    juce_set_vst2_sdk_path("${VANTOR_VST2_SDK}")
    list(APPEND VANTOR_FORMATS VST)
endif()

# The tests' sanitizer build of the plug-in (tests/Tests.cmake) takes its own
# URI from this one.
set(VANTOR_LV2_URI "https://vantor-audio.com/lv2/prophet6vantor")

juce_add_plugin(VantorPlugin
    PRODUCT_NAME "Prophet 6 Vantor"
    COMPANY_NAME "Vantor"
    COMPANY_WEBSITE "https://vantor-audio.com"
    # As a mailto: IRI: the LV2 manifest's foaf:mbox and the VST3 factory
    # both take it as it is.
    COMPANY_EMAIL "mailto:support@vantor-audio.com"
    VERSION 1.2.2
    PLUGIN_MANUFACTURER_CODE Vntr
    PLUGIN_CODE Ph6V
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VST3_CATEGORIES Instrument Synth
    AU_MAIN_TYPE kAudioUnitType_MusicDevice
    VST2_CATEGORY kPlugCategSynth
    LV2URI "${VANTOR_LV2_URI}"
    FORMATS ${VANTOR_FORMATS})

# Debian's JUCE ignores the LV2URI argument; without this the manifest names
# the plug-in by a file URI that no host can instantiate.
target_compile_definitions(VantorPlugin PUBLIC
    "JucePlugin_LV2URI=\"${VANTOR_LV2_URI}\""
    # Replacing a VST 2 plug-in needs the VST 2 SDK's headers.
    JUCE_VST3_CAN_REPLACE_VST2=$<IF:$<BOOL:${VANTOR_VST2_SDK}>,1,0>)

# The standalone application feeds no audio in: the plug-in processes none.
# With no input channels it opens no input device and has no feedback loop to
# warn of, so it starts straight into the editor with no "audio input is
# muted" banner. Hosts keep the stereo buses they see today.
target_compile_definitions(VantorPlugin_Standalone PRIVATE "JucePlugin_PreferredChannelConfigurations={0,2}")

target_sources(VantorPlugin PRIVATE plugin/PluginEntry.cpp)
foreach(format VST3 LV2 VST AU)
    if(TARGET VantorPlugin_${format})
        target_link_options(VantorPlugin_${format} PRIVATE ${VANTOR_SQLITE3_SHARED_OBJECT_OPTIONS})
    endif()
endforeach()
# The module targets come through vantor_plugin_lib, after the compiled
# modules, so the system libraries they need follow them on the link line.
target_link_libraries(VantorPlugin
    PRIVATE
        vantor_plugin_lib
        juce::juce_recommended_warning_flags)

# cmake --install puts the bundles where hosts look for them, in the home
# folder of whoever runs the install.
install(CODE [[
    set(vst3_target "$ENV{HOME}/.vst3")
    set(lv2_target "$ENV{HOME}/.lv2")
    file(INSTALL "$<GENEX_EVAL:$<TARGET_PROPERTY:VantorPlugin_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
         DESTINATION "${vst3_target}" USE_SOURCE_PERMISSIONS)
    file(INSTALL "$<GENEX_EVAL:$<TARGET_PROPERTY:VantorPlugin_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
         DESTINATION "${lv2_target}" USE_SOURCE_PERMISSIONS)
    message(STATUS "Installed the VST3 bundle in ${vst3_target} and the LV2 bundle in ${lv2_target}")
]])
