# Tools: the factory data generator (from tools/factory/recipe.txt) and the
# converter of a user's .syx factory set; both are plain C++.

add_executable(vantor_factorygen tools/factorygen.cpp model/ProgramPacking.cpp)
target_include_directories(vantor_factorygen PRIVATE ${PROJECT_SOURCE_DIR})

# Always built: cmake/Resources.cmake uses it for VANTOR_FACTORY_SYX, and
# tools/check_factory.sh for the round trip of the shipped set.
add_executable(vantor_syx2factory tools/syx2factory.cpp model/ProgramPacking.cpp)
target_include_directories(vantor_syx2factory PRIVATE ${PROJECT_SOURCE_DIR})

# Rewrites the committed resource from the recipe; run by hand after editing
# the recipe, never as part of a normal build.
add_custom_target(vantor_regenerate_factory
    COMMAND vantor_factorygen
        "${PROJECT_SOURCE_DIR}/tools/factory/recipe.txt"
        "${PROJECT_SOURCE_DIR}/resources/basicProgram_p6.p6_p"
        "${PROJECT_SOURCE_DIR}/resources/ph6k_user.dat"
    DEPENDS vantor_factorygen
    COMMENT "Regenerating resources/ph6k_user.dat from tools/factory/recipe.txt"
    VERBATIM)

# vantor-lib: the library from the command line. The commands are a small
# library that the tests link too; the program is a thin main(). Headless:
# only the core, no GUI module.
function(vantor_add_lib_commands suffix)
    set(target vantor_lib_commands${suffix})
    add_library(${target} STATIC
        tools/vantorlib/CollectionCommands.cpp
        tools/vantorlib/Commands.cpp
        tools/vantorlib/FileKinds.cpp
        tools/vantorlib/ReadCommands.cpp
        tools/vantorlib/Slots.cpp
        tools/vantorlib/WriteCommands.cpp)
    target_link_libraries(${target} PUBLIC vantor_core${suffix} PRIVATE juce::juce_recommended_warning_flags)
    if(suffix STREQUAL "_asan")
        target_compile_options(${target} PRIVATE ${VANTOR_ASAN_FLAGS})
    endif()
endfunction()

vantor_add_lib_commands("")
if(VANTOR_BUILD_TESTS AND VANTOR_ASAN_TESTS)
    vantor_add_lib_commands("_asan")
endif()

add_executable(vantor-lib tools/vantorlib/Main.cpp)
target_link_libraries(vantor-lib PRIVATE vantor_lib_commands)

# Installed for whoever runs the install, in ~/.local/bin (on the PATH of
# most desktops), beside the plug-in bundles in ~/.vst3 and ~/.lv2.
install(CODE [[
    set(bin_target "$ENV{HOME}/.local/bin")
    file(INSTALL "$<TARGET_FILE:vantor-lib>" DESTINATION "${bin_target}" USE_SOURCE_PERMISSIONS)
    message(STATUS "Installed vantor-lib in ${bin_target}")
]])
