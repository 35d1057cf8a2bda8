# CTest's smoke run of bench_all: makes a small benchmark database in a folder of its own and runs
# every benchmark once on it. A row that fails fails the test; times and ratios are not held here
# (they are measured on the ten-year database).
# Run: cmake -DMAKE_BENCHDB=<make_benchdb> -DBENCH_ALL=<bench_all> -DWORK_DIR=<folder> -P bench_smoke.cmake
foreach(var MAKE_BENCHDB BENCH_ALL WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "bench_smoke: ${var} is not set")
  endif()
endforeach()

string(RANDOM LENGTH 8 tag)
set(dir "${WORK_DIR}/bench-smoke-${tag}")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}")
set(db "${dir}/Quellaro.dat")

execute_process(COMMAND "${MAKE_BENCHDB}" --scale 0.02 "${db}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  file(REMOVE_RECURSE "${dir}")
  message(FATAL_ERROR "bench_smoke: make_benchdb ended with ${made}")
endif()

execute_process(COMMAND "${BENCH_ALL}" --db "${db}" --runs 1 --smoke RESULT_VARIABLE ran)
file(REMOVE_RECURSE "${dir}")
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "bench_smoke: bench_all ended with ${ran} (a row above failed)")
endif()
