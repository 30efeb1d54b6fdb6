# The timers' code of both device lines compiles with the ARM cross compiler as the
# firmware's build would (C99, -Wall -Wextra, no warning) against the test device header
# made for its line, and the code of STM32F100xx, which names TIM1's vectors as that line's
# table does, fails against the header of STM32F103xx.
#   cmake -DPANES=tim_panes -DCC=arm-none-eabi-gcc -DSOURCE=dir -DSCRATCH=dir -P this
cmake_minimum_required(VERSION 3.19)

if(NOT CC OR NOT EXISTS "${CC}")
  message("SKIPPED: arm-none-eabi-gcc is not installed (Debian package gcc-arm-none-eabi)")
  return()
endif()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${PANES}" "${SCRATCH}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tim_panes failed (${rc})")
endif()
file(GLOB files "${SCRATCH}/*.c")
list(LENGTH files count)
if(count LESS 16)
  message(FATAL_ERROR "tim_panes wrote ${count} files")
endif()
function(compile file line result output)
  execute_process(
    COMMAND "${CC}" -mcpu=cortex-m3 -mthumb -std=c99 -Wall -Wextra -DKORVEL_${line}
      -I "${SOURCE}/tests/export" -c "${file}" -o "${file}.o"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()
foreach(file ${files})
  get_filename_component(name "${file}" NAME_WE)
  string(SUBSTRING "${name}" 0 4 prefix)
  string(TOUPPER "STM32${prefix}" line)
  compile("${file}" ${line} rc out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "${name}.c does not compile cleanly for ${line} (${rc}):\n${out}")
  endif()
endforeach()
compile("${SCRATCH}/f100_tim1_pwm.c" STM32F103 rc out)
if(rc EQUAL 0)
  message(FATAL_ERROR "TIM1's code of STM32F100xx compiled against the header of STM32F103xx")
endif()
message(STATUS "${count} timer files compiled without a warning; STM32F100xx's TIM1 refused on STM32F103xx")
