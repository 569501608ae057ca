# Runs the random map digest program in separate processes: the same seed twice on the host and
# once on a guest must print the same maps; another seed must print another.
# -DPROGRAM=<digest program> -DFOLDER=<scratch data folder> [-DDATA=<data folder with RandomData.xcr>]
# -DTEMPLATE=<the template kind of the 256-cell map>
if(DATA)
  set(folder ${DATA})
  set(write "")
else()
  set(folder ${FOLDER})
  file(MAKE_DIRECTORY ${folder})
  set(write --write-fixture)
endif()

function(run_digest out seed role)
  execute_process(COMMAND ${PROGRAM} ${folder} ${seed} ${role} ${TEMPLATE} ${ARGN}
                  OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "digest ${seed} ${role} failed (${rc}):\n${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

run_digest(first 1771 host ${write})
run_digest(second 1771 host)
run_digest(guest 1771 guest)
run_digest(other 1772 host)
message(STATUS "first:\n${first}other:\n${other}")
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two host runs differ:\n${first}\n${second}")
endif()
string(REGEX MATCH "block[^\n]*" first_block "${first}")
string(REGEX MATCH "block[^\n]*" guest_block "${guest}")
if(NOT first_block STREQUAL guest_block)
  message(FATAL_ERROR "host and guest block maps differ:\n${first_block}\n${guest_block}")
endif()
if(first STREQUAL other)
  message(FATAL_ERROR "another seed gave the same maps:\n${first}")
endif()
