# Fails when a source file includes a header from a layer above its own.
# Layers, lowest first: model < persistence < state < plugin < ui. A file may
# include its own layer and those below it; tools/, tests/, bench/ and fuzz/
# are outside the layers and may include anything.
#
#   cmake -DSOURCE_DIR=<tree> -P tests/layers/check_layers.cmake

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "give -DSOURCE_DIR=<the tree to check>")
endif()
get_filename_component(root "${SOURCE_DIR}" ABSOLUTE)

set(layers model persistence state plugin ui)

# The layer of a path relative to the tree (its first folder), or -1.
function(layer_of relative out)
    string(REGEX MATCH "^[^/]+" top "${relative}")
    list(FIND layers "${top}" rank)
    set(${out} ${rank} PARENT_SCOPE)
endfunction()

set(checked 0)
set(violations "")
foreach(layer IN LISTS layers)
    file(GLOB_RECURSE sources RELATIVE "${root}" "${root}/${layer}/*.h" "${root}/${layer}/*.cpp")
    foreach(source IN LISTS sources)
        math(EXPR checked "${checked} + 1")
        layer_of("${source}" own)
        get_filename_component(folder "${root}/${source}" DIRECTORY)

        file(STRINGS "${root}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" included "${line}")

            # Beside the including file first (as the compiler looks for a
            # quoted name), else from the top of the tree.
            if(EXISTS "${folder}/${included}")
                get_filename_component(target "${folder}/${included}" ABSOLUTE)
                file(RELATIVE_PATH included "${root}" "${target}")
            endif()

            layer_of("${included}" theirs)
            if(theirs GREATER own)
                list(GET layers ${own} ownName)
                list(GET layers ${theirs} theirName)
                list(APPEND violations "${source} includes ${included} (${ownName}/ may not include ${theirName}/)")
            endif()
        endforeach()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "no sources found under ${root}: nothing was checked")
endif()

list(LENGTH violations count)
if(count GREATER 0)
    string(REPLACE ";" "\n  " listed "${violations}")
    message(FATAL_ERROR "${count} include(s) point up a layer (model < persistence < state < plugin < ui):\n  ${listed}")
endif()

message(STATUS "${checked} files in model/, persistence/, state/, plugin/ and ui/ include only their own layer or those below")
