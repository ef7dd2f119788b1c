# Runs `vorsk` in a window on a virtual X display: the frame loop runs, the frame count is exact
# and the engine reports itself as running in a window.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${VORSK} --frames 20 --dump - --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
set(report "rc=${rc}\nstdout:\n${out}\nstderr:\n${err}")
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "vorsk in a window failed\n${report}")
endif()
if(NOT err MATCHES "\\[I\\] Vorsk [^\n]* in a window ")
  message(FATAL_ERROR "vorsk did not open a window\n${report}")
endif()
string(JSON frame ERROR_VARIABLE jerr GET "${out}" frame)
if(jerr OR NOT frame STREQUAL "20")
  message(FATAL_ERROR "expected the snapshot with frame 20\n${report}")
endif()
