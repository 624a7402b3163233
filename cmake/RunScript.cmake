# Runs the game headless on a checking script with a fresh data folder; fails when the game exits
# non-zero (a failed `expect`, a bad line, a crash).
#   cmake -DGAME=quendra -DSCRIPT=file.script -DDATA=folder [-DSEED=7] [-DOPTIONS="--dev"] -P RunScript.cmake
if(NOT GAME OR NOT SCRIPT OR NOT DATA)
  message(FATAL_ERROR "RunScript.cmake needs GAME, SCRIPT and DATA")
endif()
if(NOT SEED)
  set(SEED 7)
endif()
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
execute_process(COMMAND "${GAME}" --headless --seed ${SEED} --data-dir "${DATA}" --script "${SCRIPT}" ${options}
                RESULT_VARIABLE status TIMEOUT 280)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${SCRIPT}: the game exited with ${status}")
endif()
