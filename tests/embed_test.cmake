# Korvel pulled into another project with add_subdirectory(): the project configures, and its
# install step installs nothing of Korvel's (no program, menu entry or icon) unless asked to.
#   cmake -DSOURCE=korvel-source -DSCRATCH=dir -DGENERATOR=... -DQT_DIR=... -P this
cmake_minimum_required(VERSION 3.19)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/host")
file(WRITE "${SCRATCH}/host/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.21)
project(Host LANGUAGES CXX)
add_subdirectory(\"${SOURCE}\" korvel)
install(FILES CMakeLists.txt DESTINATION share/host)
")

execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SCRATCH}/host" -B "${SCRATCH}/build" -G "${GENERATOR}"
    -DQt6_DIR=${QT_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the host project does not configure:\n${out}")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} --install "${SCRATCH}/build" --prefix "${SCRATCH}/prefix"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the host project does not install:\n${out}")
endif()
file(GLOB_RECURSE installed RELATIVE "${SCRATCH}/prefix" "${SCRATCH}/prefix/*")
if(NOT installed STREQUAL "share/host/CMakeLists.txt")
  message(FATAL_ERROR "the host project installed: ${installed}")
endif()
if(EXISTS "${SCRATCH}/build/CPackConfig.cmake")
  message(FATAL_ERROR "Korvel set up packaging for the host project")
endif()
