# The embedding example as a user builds it: the project installed into a
# temporary prefix, the example's own CMake project built against it, and the
# program run from an empty folder outside the repository. Its output must hold
# the states it prints, and docs/embedding.md must show the program as it is.
# Arguments: -DSOURCE_DIR=... -DBUILD_DIR=... -DCXX=... (the project's compiler).

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

set(example ${SOURCE_DIR}/examples/embedding/r410a_states.cpp)

# The document shows the example verbatim: the code block after the line that names the file.
file(READ ${SOURCE_DIR}/docs/embedding.md doc)
file(READ ${example} program)
string(FIND "${doc}" "(../examples/embedding/r410a_states.cpp)" named)
string(SUBSTRING "${doc}" ${named} -1 doc)
string(FIND "${doc}" "```cpp\n" open)
math(EXPR open "${open} + 7")
string(SUBSTRING "${doc}" ${open} -1 doc)
string(FIND "${doc}" "```\n" close)
string(SUBSTRING "${doc}" 0 ${close} shown)
if(named EQUAL -1 OR NOT shown STREQUAL program)
  message(FATAL_ERROR "docs/embedding.md does not show examples/embedding/r410a_states.cpp as it is")
endif()

string(RANDOM LENGTH 8 tag)
set(top /tmp/condenser-embedding-${tag})
file(REMOVE_RECURSE ${top})
file(MAKE_DIRECTORY ${top}/run)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${top}/prefix)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/embedding -B ${top}/build -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${top}/prefix)
run(${CMAKE_COMMAND} --build ${top}/build)
execute_process(COMMAND ${top}/build/r410a_states WORKING_DIRECTORY ${top}/run
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
# R410A's bubble pressure at 300 K in published tables: about 1741 kPa. The
# vapour at 320 K and 2000 kPa (Tr = 0.93, Pr = 0.41) has Z = 0.76 on the
# generalised (Lee-Kesler) chart: D = 2000 / (8.314 * 320 * 0.76) = 0.989 mol/dm3.
if(NOT out MATCHES "bubble point at 300 K: P = ([0-9.]+) kPa")
  message(FATAL_ERROR "the example printed no bubble point (status ${status})")
endif()
set(bubble ${CMAKE_MATCH_1})
if(NOT out MATCHES "at 320 K and 2000 kPa: D = ([0-9.]+) mol/dm3")
  message(FATAL_ERROR "the example printed no state at 320 K (status ${status})")
endif()
set(density ${CMAKE_MATCH_1})
if(bubble LESS 1736 OR bubble GREATER 1746 OR density LESS 0.95 OR density GREATER 1.02)
  message(FATAL_ERROR "bubble pressure ${bubble} kPa or density ${density} mol/dm3 is not R410A's")
endif()
if(NOT out MATCHES "viscosity [0-9.]+ uPa s")
  message(FATAL_ERROR "the example printed no transport properties")
endif()
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the example ended with status ${status}: ${err}")
endif()
file(REMOVE_RECURSE ${top})
