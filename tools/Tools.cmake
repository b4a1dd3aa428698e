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
