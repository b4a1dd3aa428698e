# Tools: the factory data generator (from tools/factory/recipe.txt) and the
# converter of a user's .syx factory set; both are plain C++.

add_executable(vantor_factorygen tools/factorygen.cpp model/ProgramPacking.cpp)
target_include_directories(vantor_factorygen PRIVATE ${PROJECT_SOURCE_DIR})
