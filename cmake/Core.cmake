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

# SQLite for the collection, from Debian's libsqlite3-dev, linked statically
# into every binary, so the plug-in needs no shared library at run time.
# Debian compiles libsqlite3.a as position-independent executable code: a
# shared object (the VST3 and LV2 binaries) can take it in only when its
# symbols stay inside, which --exclude-libs makes them (and no host then sees
# them, so another plug-in's SQLite cannot bind to ours).
find_path(VANTOR_SQLITE3_INCLUDE sqlite3.h REQUIRED)
find_library(VANTOR_SQLITE3_STATIC NAMES libsqlite3.a REQUIRED)
find_package(Threads REQUIRED)
set(VANTOR_SQLITE3_LINK ${VANTOR_SQLITE3_STATIC})
# For each shared object that takes vantor_core in (cmake/Plugin.cmake).
set(VANTOR_SQLITE3_SHARED_OBJECT_OPTIONS "LINKER:--exclude-libs,libsqlite3.a")

function(vantor_add_core suffix)
    set(target vantor_core${suffix})
    add_library(${target} STATIC ${VANTOR_CORE_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${VANTOR_SQLITE3_INCLUDE})
    target_link_libraries(${target}
        PUBLIC
            vantor_juce_core
            vantor_resources
            juce::juce_core
            juce::juce_events
            juce::juce_data_structures
            juce::juce_audio_basics
            juce::juce_audio_devices
            ${VANTOR_SQLITE3_LINK}
            Threads::Threads
            ${CMAKE_DL_LIBS}
            m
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
