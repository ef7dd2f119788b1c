# The game's cheats through the built `vorsk` binary with --cheats: money and the artifacts popup.
# Usage: cmake -DVORSK=<binary> -DSCRIPT=<script> -DWORK=<folder> -P CheatsCli.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${VORSK} --headless --cheats --script ${SCRIPT} --data-dir ${WORK}/data --seed 1
    --log-level warning
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 120)
if(NOT ("${rc}" STREQUAL "0"))
  message(FATAL_ERROR "vorsk exits 0, got ${rc}\n${err}")
endif()
file(READ ${WORK}/before.json before)
file(READ ${WORK}/after.json after)
string(JSON coinsBefore GET "${before}" coins)
string(JSON coinsAfter GET "${after}" coins)
string(REGEX REPLACE "\\..*" "" b "${coinsBefore}")
string(REGEX REPLACE "\\..*" "" a "${coinsAfter}")
math(EXPR expected "${b} + 500")
if(NOT a EQUAL expected)
  message(FATAL_ERROR "the money cheat adds 500 coins: ${b} -> ${a}")
endif()
string(JSON window GET "${after}" windows Popup window)
if(NOT window STREQUAL "ArtifactsPopup")
  message(FATAL_ERROR "the artifacts popup cheat opens that popup, got ${window}\n${err}")
endif()
