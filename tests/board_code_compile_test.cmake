# Generates the whole board's code of every example (and of tests/export/*.korvel and
# tests/chip/*.korvel, which turn on what the examples leave off, and of the version 1 files of
# tests/project_v1, read as the boards they made, unless the board's check refuses one) both
# ways `korvel --generate` writes it: with -o, the code and its header beside it, and on
# standard output, one self-contained file. Each is compiled with the ARM cross compiler as
# the firmware's build would: one translation unit, C99, -Wall -Wextra -Wstrict-prototypes
# -Wmissing-prototypes (every function of the file has its prototype in the header). Any error
# or warning fails the test.
#   cmake -DKORVEL=korvel -DCC=arm-none-eabi-gcc -DSOURCE=dir -DSCRATCH=dir -P this
cmake_minimum_required(VERSION 3.19)

if(NOT CC OR NOT EXISTS "${CC}")
  message("SKIPPED: arm-none-eabi-gcc is not installed (Debian package gcc-arm-none-eabi)")
  return()
endif()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
file(GLOB projects "${SOURCE}/examples/*.korvel" "${SOURCE}/tests/export/*.korvel"
  "${SOURCE}/tests/chip/*.korvel" "${SOURCE}/tests/project_v1/*.korvel")
list(LENGTH projects count)
if(count EQUAL 0)
  message(FATAL_ERROR "no example projects in ${SOURCE}/examples")
endif()
foreach(project ${projects})
  get_filename_component(folder "${project}" DIRECTORY)
  get_filename_component(folder "${folder}" NAME)
  get_filename_component(name "${project}" NAME_WE)
  set(name "${folder}-${name}")
  set(code "${SCRATCH}/${name}.c")
  execute_process(COMMAND "${KORVEL}" --generate "${project}" -o "${code}"
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  # A version 1 file may make a board the board's check refuses (ADC1's analog PA0 under the
  # plan's pulled-up input, which version 1 hid): it writes no code, which is right.
  if(rc EQUAL 1 AND folder STREQUAL "project_v1" AND err MATCHES ": ошибка: ")
    message(STATUS "${name}: refused by the board's check, no code to compile")
    continue()
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "korvel --generate ${project} failed (${rc}):\n${err}")
  endif()
  execute_process(COMMAND "${KORVEL}" --generate "${project}" OUTPUT_FILE "${SCRATCH}/${name}-alone.c"
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "korvel --generate ${project} to standard output failed (${rc}):\n${err}")
  endif()
  # Against the names of the project's device line alone (the first `device` key, in
  # [clock]; STM32F100xx where the file has none), so that a vector of the other line fails.
  file(STRINGS "${project}" devices REGEX "^device = \"STM32F10[03]xx\"")
  set(line STM32F100)
  if(devices)
    list(GET devices 0 device)
    string(REGEX REPLACE "^device = \"(STM32F10[03])xx\".*" "\\1" line "${device}")
  endif()
  foreach(file "${name}.c" "${name}-alone.c")
    execute_process(
      COMMAND "${CC}" -mcpu=cortex-m3 -mthumb -std=c99 -Wall -Wextra -Wstrict-prototypes
        -Wmissing-prototypes -DKORVEL_${line} -I "${SOURCE}/tests/export" -c "${SCRATCH}/${file}"
        -o "${SCRATCH}/${file}.o"
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
      message(FATAL_ERROR "${file} does not compile cleanly (${rc}):\n${out}")
    endif()
    message(STATUS "${file}: compiled for ${line} without a warning")
  endforeach()
endforeach()
