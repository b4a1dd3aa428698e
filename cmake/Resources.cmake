# Resources compiled into the program: the factory programs (a data container
# of five banks) and the basic program. The shipped factory set is generated
# by tools/factorygen from tools/factory/recipe.txt and committed; a user can
# embed a .syx file of 500 program dumps instead (VANTOR_FACTORY_SYX).

set(VANTOR_FACTORY_DATA "${PROJECT_SOURCE_DIR}/resources/ph6k_user.dat")

if(VANTOR_FACTORY_SYX)
    add_executable(vantor_syx2factory tools/syx2factory.cpp model/ProgramPacking.cpp)
    target_include_directories(vantor_syx2factory PRIVATE ${PROJECT_SOURCE_DIR})
    set(converted "${PROJECT_BINARY_DIR}/factory/ph6k_user.dat")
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
