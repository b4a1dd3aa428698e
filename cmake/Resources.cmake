# Resources compiled into the program: the factory programs (a data container
# of five banks) and the basic program. The shipped factory set is generated
# by tools/factorygen from tools/factory/recipe.txt and committed; a user can
# embed a .syx file of 500 program dumps instead (VANTOR_FACTORY_SYX).

set(VANTOR_FACTORY_DATA "${PROJECT_SOURCE_DIR}/resources/ph6k_user.dat")

if(VANTOR_FACTORY_SYX)
    if(NOT EXISTS "${VANTOR_FACTORY_SYX}")
        message(FATAL_ERROR "VANTOR_FACTORY_SYX: ${VANTOR_FACTORY_SYX} does not exist")
    endif()
    # vantor_syx2factory is defined in tools/Tools.cmake.
    set(converted "${PROJECT_BINARY_DIR}/factory/ph6k_user.dat")
    # juce_add_binary_data wants its inputs to exist at configure time; this
    # stub is replaced by the conversion before the binary data is generated.
    if(NOT EXISTS "${converted}")
        file(WRITE "${converted}" "")
    endif()
    add_custom_command(OUTPUT "${converted}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/factory"
        COMMAND vantor_syx2factory "${VANTOR_FACTORY_SYX}" "${converted}"
        DEPENDS vantor_syx2factory "${VANTOR_FACTORY_SYX}"
        COMMENT "Converting ${VANTOR_FACTORY_SYX} into the factory data container"
        VERBATIM)
    set(VANTOR_FACTORY_DATA "${converted}")
endif()

juce_add_binary_data(vantor_resources
    HEADER_NAME VantorResources.h
    NAMESPACE VantorResources
    SOURCES
        "${VANTOR_FACTORY_DATA}"
        "${PROJECT_SOURCE_DIR}/resources/basicProgram_p6.p6_p")
set_target_properties(vantor_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)

# juce_add_binary_data's command depends only on its list of file names, so a
# changed (or converted) resource would not be embedded again: make it depend
# on the files themselves. juceaide leaves unchanged outputs untouched, which
# would keep the command out of date for ever, hence the touch.
set(vantor_binary_data_dir "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_vantor_resources/JuceLibraryCode")
add_custom_command(
    OUTPUT "${vantor_binary_data_dir}/BinaryData1.cpp"
    APPEND
    COMMAND ${CMAKE_COMMAND} -E touch
        "${vantor_binary_data_dir}/BinaryData1.cpp"
        "${vantor_binary_data_dir}/BinaryData2.cpp"
        "${vantor_binary_data_dir}/VantorResources.h"
    DEPENDS
        "${VANTOR_FACTORY_DATA}"
        "${PROJECT_SOURCE_DIR}/resources/basicProgram_p6.p6_p")
