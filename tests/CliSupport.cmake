# Shared steps of the end-to-end tests that run the built `vorsk` binary from a CMake script:
# a fresh work folder, a headless run that must exit 0, and reading numbers from its JSON dumps.
# Included by the *Cli.cmake scripts, which get -DVORSK=<binary> -DWORK=<folder>.

# Empties the work folder.
function(cli_fresh_work)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
endfunction()

# Runs vorsk headless with a script in the work folder (data in WORK/data, seed 1, warnings and up
# on standard error) plus any extra options; anything but exit 0 fails the test with its stderr.
function(cli_run_script script)
  execute_process(COMMAND ${VORSK} --headless ${ARGN} --script ${script} --data-dir ${WORK}/data --seed 1
      --log-level warning
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 120)
  if(NOT ("${rc}" STREQUAL "0"))
    message(FATAL_ERROR "vorsk exits 0, got ${rc}\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Reads one value from a JSON text; a missing key fails the test naming the path.
function(cli_json var json)
  string(JSON value ERROR_VARIABLE jerr GET "${json}" ${ARGN})
  if(jerr)
    message(FATAL_ERROR "no ${ARGN} in the snapshot (${jerr})")
  endif()
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# Coins and costs are doubles in the snapshot ("10000.0"); whole numbers for math().
function(cli_whole var number)
  string(REGEX REPLACE "\\..*" "" whole "${number}")
  set(${var} "${whole}" PARENT_SCOPE)
endfunction()
