# Helpers that let a target use JUCE's module headers, compile definitions and
# system libraries without compiling the modules again.

set(VANTOR_ALL_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_audio_basics juce_audio_devices
    juce_graphics juce_gui_basics juce_gui_extra juce_audio_formats
    juce_audio_processors juce_audio_utils)

# Marks the given modules' translation units as headers in the calling
# directory, so targets defined here that link the module targets do not
# compile them.
function(vantor_juce_sources_header_only)
    get_target_property(module_path juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    foreach(module IN LISTS ARGN)
        file(GLOB module_sources "${module_path}/${module}/*.cpp" "${module_path}/${module}/*.mm")
        set_source_files_properties(${module_sources} PROPERTIES HEADER_FILE_ONLY TRUE)
    endforeach()
endfunction()
