# Runs the built `vorsk` binary: exit codes, the snapshot on standard output, scripts, logs.
# Usage: cmake -DVORSK=<binary> -DWORK=<scratch folder> -P VorskCli.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../CliSupport.cmake)
cli_fresh_work()
set(DATA ${WORK}/data)

function(run_vorsk)
  execute_process(COMMAND ${VORSK} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT 120)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(fail what)
  message(FATAL_ERROR "${what}\nrc=${rc}\nstdout:\n${out}\nstderr:\n${err}")
endfunction()

# The snapshot after 120 frames, alone on standard output.
run_vorsk(--headless --frames 120 --dump - --data-dir ${DATA} --seed 1)
if(NOT ("${rc}" STREQUAL "0"))
  fail("--frames 120 --dump - exits 0")
endif()
cli_json(frame "${out}" frame)
if(NOT ("${frame}" STREQUAL "120"))
  fail("frame is 120, got ${frame}")
endif()
cli_json(objects "${out}" objects)
cli_json(scene "${out}" scene)
cli_json(time "${out}" time)
if(NOT ("${time}" GREATER_EQUAL 1.9999 AND "${time}" LESS_EQUAL 2.0001))
  fail("time is 2 s, got ${time}")
endif()
if(NOT ("${err}" MATCHES "\\[I\\] "))
  fail("log lines on standard error")
endif()
if(NOT (EXISTS ${DATA}/vorsk.log))
  fail("vorsk.log in the data folder")
endif()
file(READ ${DATA}/vorsk.log logfile)
if(NOT ("${logfile}" MATCHES "\\[I\\] Stopped after 120 frames"))
  fail("vorsk.log holds the run")
endif()

# Help and bad usage.
run_vorsk(--help)
if(NOT ("${rc}" STREQUAL "0"))
  fail("--help exits 0")
endif()
if(NOT ("${out}" MATCHES "--frames"))
  fail("--help prints the usage")
endif()
run_vorsk(--headless --frames abc)
if(NOT ("${rc}" STREQUAL "2"))
  fail("--frames abc exits 2")
endif()
if(NOT ("${err}" MATCHES "Usage"))
  fail("--frames abc prints the usage")
endif()
# Bad values: exit 2 before anything runs, with one line naming the option, what it expects and
# what was given. Each case is "option|value|message"; "RB" stands for "]", which a CMake list
# cannot hold unpaired.
set(bad_values
  "--frames|abc|--frames: expected a whole number ≥ 0, got 'abc'"
  "--frames|-1|--frames: expected a whole number ≥ 0, got '-1'"
  "--dt|0|--dt: expected seconds in (0, 1RB, got '0'"
  "--dt|1e9|--dt: expected seconds in (0, 1RB, got '1e9'"
  "--dt|nan|--dt: expected seconds in (0, 1RB, got 'nan'"
  "--seconds|nan|--seconds: expected finite seconds > 0, got 'nan'"
  "--seconds|inf|--seconds: expected finite seconds > 0, got 'inf'"
  "--seed|-3|--seed: expected a whole number from 0 to 4294967295, got '-3'"
  "--stats-every|nan|--stats-every: expected finite seconds > 0, got 'nan'")
foreach(case IN LISTS bad_values)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 option)
  list(GET parts 1 value)
  list(GET parts 2 message)
  string(REPLACE "RB" "]" message "${message}")
  run_vorsk(--headless ${option} ${value} --data-dir ${WORK}/bad-value-data --dump -)
  if(NOT ("${rc}" STREQUAL "2"))
    fail("${option} ${value} exits 2")
  endif()
  string(FIND "${err}" "vorsk: ${message}\n" at)
  if(NOT ("${at}" STREQUAL "0"))
    fail("${option} ${value} says: ${message}")
  endif()
  if(NOT ("${out}" STREQUAL "") OR EXISTS ${WORK}/bad-value-data)
    fail("${option} ${value} runs nothing")
  endif()
endforeach()

# A screenshot needs a window: refused with --headless before anything runs.
run_vorsk(--headless --frames 1 --screenshot ${WORK}/shot.png --data-dir ${WORK}/shot-data)
if(NOT ("${rc}" STREQUAL "2"))
  fail("--headless --screenshot exits 2")
endif()
if(NOT ("${err}" MATCHES "^vorsk: --screenshot needs a window; it cannot be used with --headless\n"))
  fail("--headless --screenshot says why")
endif()
if(EXISTS ${WORK}/shot-data OR EXISTS ${WORK}/shot.png)
  fail("--headless --screenshot runs nothing")
endif()

# An assets folder without scenes is refused like a missing one: with no build list, and with a
# build list whose scene files are not there.
file(MAKE_DIRECTORY ${WORK}/empty-assets)
file(MAKE_DIRECTORY ${WORK}/listed-assets)
file(WRITE ${WORK}/listed-assets/BuildSettings.json
  "{\"scenes\": [{\"name\": \"Application\", \"path\": \"Scenes/Application\"}]}\n")
foreach(folder empty-assets listed-assets)
  run_vorsk(--headless --frames 1 --assets ${WORK}/${folder} --data-dir ${WORK}/${folder}-data)
  if(NOT ("${rc}" STREQUAL "2"))
    fail("an assets folder without scenes (${folder}) exits 2")
  endif()
  if(NOT ("${err}" MATCHES "^vorsk: no scenes in the assets folder [^\n]*${folder}: "))
    fail("an assets folder without scenes (${folder}) is named")
  endif()
  if(EXISTS ${WORK}/${folder}-data)
    fail("an assets folder without scenes (${folder}) runs nothing")
  endif()
endforeach()

run_vorsk(--headless --no-such-option)
if(NOT ("${rc}" STREQUAL "2"))
  fail("an unknown option exits 2")
endif()

# A missing assets folder is one clear line.
run_vorsk(--headless --frames 1 --assets ${WORK}/no-assets --data-dir ${DATA})
if(NOT ("${rc}" STREQUAL "2"))
  fail("missing assets exit 2")
endif()
if(NOT ("${err}" MATCHES "^vorsk: assets folder not found: [^\n]*no-assets[^\n]*\n$"))
  fail("missing assets named")
endif()

# A typo in a script names its line and stops before the first frame.
file(WRITE ${WORK}/bad.txt "# replay\n0.5 tapp 10 10\n")
run_vorsk(--headless --frames 10 --script ${WORK}/bad.txt --data-dir ${DATA} --dump -)
if(NOT ("${rc}" STREQUAL "2"))
  fail("a bad script line exits 2")
endif()
if(NOT ("${err}" MATCHES "bad.txt:2: unknown command \"tapp\""))
  fail("the bad line is named")
endif()
if(NOT ("${out}" STREQUAL ""))
  fail("nothing ran")
endif()

# A key the window could never report is a bad line too.
file(WRITE ${WORK}/badkey.txt "0.5 key escape\n0.6 key notakey\n")
run_vorsk(--headless --frames 10 --script ${WORK}/badkey.txt --data-dir ${DATA} --dump -)
if(NOT ("${rc}" STREQUAL "2"))
  fail("an unknown key exits 2")
endif()
if(NOT ("${err}" MATCHES "badkey.txt:2: unknown key \"notakey\""))
  fail("the unknown key's line is named")
endif()
if(NOT ("${out}" STREQUAL ""))
  fail("nothing ran after the unknown key")
endif()

# A script quits the run, dumps mid-way and warns about names that match nothing.
file(WRITE ${WORK}/play.txt
  "0.25 dump ${WORK}/mid.json\n"
  "0.3 tap-object \"Nobody Here\"\n"
  "0.5 quit\n")
run_vorsk(--headless --script ${WORK}/play.txt --dump - --data-dir ${DATA})
if(NOT ("${rc}" STREQUAL "0"))
  fail("a script quit exits 0")
endif()
cli_json(frame "${out}" frame)
if(NOT ("${frame}" STREQUAL "30"))
  fail("quit at 0.5 s stops at frame 30, got ${frame}")
endif()
file(READ ${WORK}/mid.json mid)
cli_json(midFrame "${mid}" frame)
if(NOT ("${midFrame}" STREQUAL "15"))
  fail("the dump at 0.25 s is frame 15, got ${midFrame}")
endif()
if(NOT ("${err}" MATCHES "\\[W\\] [^\n]*play.txt:2: tap-object: "))
  fail("an unmatched name warns with its line")
endif()

# Seconds count unscaled time on the fixed step; the log level filters standard error only.
run_vorsk(--headless --seconds 1 --dt 0.1 --dump - --log-level error --data-dir ${DATA})
if(NOT ("${rc}" STREQUAL "0"))
  fail("--seconds 1 --dt 0.1 exits 0")
endif()
cli_json(frame "${out}" frame)
if(NOT ("${frame}" STREQUAL "10"))
  fail("--seconds 1 --dt 0.1 runs 10 frames, got ${frame}")
endif()
if(NOT (NOT "${err}" MATCHES "\\[I\\]"))
  fail("--log-level error hides info lines")
endif()
file(READ ${DATA}/vorsk.log logfile)
if(NOT ("${logfile}" MATCHES "\\[I\\] "))
  fail("the file still has every level")
endif()

# With --cheats, the script's cheat command runs a registered cheat after the boot; a failing one
# is an error naming it and the script goes on.
file(WRITE ${WORK}/cheats.txt
  "5 dump ${WORK}/before-cheat.json\n"
  "5.5 cheat money 500\n"
  "5.6 cheat money lots\n"
  "6 quit\n")
run_vorsk(--headless --cheats --script ${WORK}/cheats.txt --dump - --data-dir ${WORK}/cheat-data)
if(NOT ("${rc}" STREQUAL "0"))
  fail("a cheat script exits 0")
endif()
file(READ ${WORK}/before-cheat.json before)
cli_json(coinsBefore "${before}" coins)
cli_json(coinsAfter "${out}" coins)
cli_whole(coinsBefore "${coinsBefore}")
cli_whole(coinsAfter "${coinsAfter}")
math(EXPR expected "${coinsBefore} + 500")
if(NOT ("${coinsAfter}" EQUAL "${expected}"))
  fail("the money cheat adds 500 coins: ${coinsBefore} -> ${coinsAfter}")
endif()
if(NOT ("${err}" MATCHES "cheats.txt:3: cheat money failed: "))
  fail("a failing cheat is an error with its line and id")
endif()

# The headless demo (no --frames, --seconds or quit) shows warnings and the game's events on
# standard error; the framework's info lines keep their texts and levels in vorsk.log.
file(WRITE ${WORK}/demo.txt "1.0 drag-object WorkersA_0 BuildingHotelRadiationArea 1.0\n45 dump ${WORK}/demo.json\n")
run_vorsk(--headless --seed 1 --script ${WORK}/demo.txt --data-dir ${WORK}/demo-data)
if(NOT ("${rc}" STREQUAL "0"))
  fail("the demo exits 0")
endif()
foreach(line "\\[I\\] Running a 45.50 s headless demo" "\\[I\\] In Radiation: [^\n]*Hotel"
    "\\[I\\] Coins: 10000\n" "\\[I\\] Visitors on the map: " "\\[I\\] Hotel reached SpiderAttack \\(from Radiation\\)"
    "\\[I\\] Coins: [0-9]+ \\(\\+[0-9]+\\)" "\\[I\\] Stopped after ")
  if(NOT ("${err}" MATCHES "${line}"))
    fail("the demo shows ${line}")
  endif()
endforeach()
if("${err}" MATCHES "\\[I\\] Saved: " OR "${err}" MATCHES "\\[I\\] \\[CONTEXT")
  fail("the demo hides the framework's info lines")
endif()
file(READ ${WORK}/demo-data/vorsk.log logfile)
if(NOT ("${logfile}" MATCHES "\\[I\\] Saved: PlayerModel\n" AND "${logfile}" MATCHES "\\[I\\] \\[CONTEXT::Execute\\] "
    AND "${logfile}" MATCHES "\\[I\\] Hotel reached SpiderAttack"))
  fail("vorsk.log keeps every line of the demo at its level")
endif()
run_vorsk(--headless --seed 1 --script ${WORK}/demo.txt --data-dir ${WORK}/demo-info-data --log-level info)
if(NOT ("${err}" MATCHES "\\[I\\] Saved: PlayerModel\n" AND "${err}" MATCHES "\\[I\\] Hotel reached SpiderAttack"))
  fail("the demo with --log-level info shows every line")
endif()

# Escape, the back button, never closes a consent popup.
file(WRITE ${WORK}/consent-escape.txt "4.5 key escape\n5.5 quit\n")
run_vorsk(--headless --seed 1 --consent-flow --forced-law GDPR --geo-url http://127.0.0.1:9/
  --script ${WORK}/consent-escape.txt --dump - --data-dir ${WORK}/consent-escape-data)
cli_json(popup "${out}" consent popup)
if(NOT ("${popup}" STREQUAL "GDPRConsentPopup"))
  fail("the consent popup stays after Escape, got ${popup}")
endif()
