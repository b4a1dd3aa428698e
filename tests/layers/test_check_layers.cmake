# The layer check on a small tree of its own: it must name each include that
# points up (quoted, angled, and relative to the including file) and none of
# the allowed ones.
#
#   cmake -DWORK_DIR=<scratch folder> -P tests/layers/test_check_layers.cmake

if(NOT WORK_DIR)
    message(FATAL_ERROR "give -DWORK_DIR=<a scratch folder>")
endif()
set(tree "${WORK_DIR}/layer_tree")
file(REMOVE_RECURSE "${tree}")

file(WRITE "${tree}/model/Record.h"          "#pragma once\n#include \"model/Bytes.h\"\n#include \"state/MidiCntrState.h\"\n")
file(WRITE "${tree}/model/Bytes.h"           "#pragma once\n#include <vector>\n")
file(WRITE "${tree}/persistence/Store.cpp"   "#include \"persistence/Store.h\"\n#include \"model/Record.h\"\n")
file(WRITE "${tree}/persistence/Store.h"     "#pragma once\n")
file(WRITE "${tree}/state/Hub.cpp"           "#include \"persistence/Store.h\"\n  #  include \"../plugin/Host.h\"\n")
file(WRITE "${tree}/plugin/Host.h"           "#pragma once\n#include \"state/Hub.h\"\n#include <ui/window/Frame.h>\n")
file(WRITE "${tree}/ui/window/Frame.h"       "#pragma once\n#include \"plugin/Host.h\"\n#include \"Local.h\"\n")
file(WRITE "${tree}/ui/window/Local.h"       "#pragma once\n")
file(WRITE "${tree}/tests/test_frame.cpp"    "#include \"ui/window/Frame.h\"\n")

execute_process(
    COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -P "${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
set(report "${out}${err}")

if(rc EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with upward includes:\n${report}")
endif()

set(expected
    "model/Record.h includes state/MidiCntrState.h"
    "state/Hub.cpp includes plugin/Host.h"
    "plugin/Host.h includes ui/window/Frame.h")
foreach(line IN LISTS expected)
    string(FIND "${report}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the check did not name \"${line}\":\n${report}")
    endif()
endforeach()

string(FIND "${report}" "3 include(s) point up" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the check named other includes than the three upward ones:\n${report}")
endif()

message(STATUS "the layer check names the three upward includes and nothing else")
