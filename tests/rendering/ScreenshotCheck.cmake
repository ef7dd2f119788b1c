# Runs `vorsk` in a window on a virtual X display with a script, writes the last frame and the
# snapshot of that frame, and checks that what the snapshot says is on screen is drawn there.
# Usage: cmake -DVORSK= -DXVFB_RUN= -DPYTHON= -DCHECK= -DSCRIPT= -DWHAT=markers|popup -DWORK= -P ScreenshotCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${VORSK} --script ${SCRIPT}
    --data-dir ${WORK}/data --seed 1 --screenshot ${WORK}/frame.png --dump ${WORK}/frame.json --log-level error
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 180)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "vorsk in a window failed (rc=${rc})\n${err}")
endif()
execute_process(COMMAND ${PYTHON} ${CHECK} ${WORK}/frame.png ${WORK}/frame.json ${WHAT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the screenshot does not match the snapshot: ${err}${out}")
endif()
message(STATUS "${out}")
