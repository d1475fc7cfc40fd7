# Runs one program file in batch mode in a private copy of its folder and
# compares the output file with NAME.expected. The exit status must be 0,
# or the number in NAME.status when that file exists.
# Arguments: -DEXE=zoltv9_pro -DPROGRAM=path/NAME.zpf -DWORK=private folder
get_filename_component(folder ${PROGRAM} DIRECTORY)
get_filename_component(name ${PROGRAM} NAME)
get_filename_component(stem ${PROGRAM} NAME_WE)
file(REMOVE_RECURSE ${WORK})
file(COPY ${folder}/ DESTINATION ${WORK})
file(GLOB stale ${WORK}/*.out)
if(stale)
  file(REMOVE ${stale})
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
          XDG_CONFIG_HOME=${WORK}/config ${EXE} -RUN ${name}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)

set(wanted_status 0)
if(EXISTS ${folder}/${stem}.status)
  file(STRINGS ${folder}/${stem}.status wanted_status LIMIT_COUNT 1)
endif()
if(NOT status STREQUAL wanted_status)
  message(FATAL_ERROR "exit status ${status}, expected ${wanted_status}\n${errors}")
endif()

if(NOT EXISTS ${WORK}/${stem}.out)
  message(FATAL_ERROR "no output file ${stem}.out\n${errors}")
endif()
file(READ ${WORK}/${stem}.out got)
file(READ ${folder}/${stem}.expected wanted)
if(NOT got STREQUAL wanted)
  message(FATAL_ERROR "output differs from ${stem}.expected\n--- got ---\n${got}--- expected ---\n${wanted}")
endif()
