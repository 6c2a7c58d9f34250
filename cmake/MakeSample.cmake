# Makes the sample phonebook with pbtool under Wine at build time:
#   cmake -DEMULATOR=... -DPREFIX=... -DTOOL=... -DOUTPUT=... -P MakeSample.cmake
# A fresh prefix is made first and waited for: a tool started while Wine is
# still filling a new prefix can fail to load its system libraries. A start
# that fails anyway is tried again, with the prefix's server stopped between.
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEARCH} win64)
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree=;mshtml=;winemenubuilder.exe=")
set(ENV{DISPLAY} "")
get_filename_component(wine_dir ${EMULATOR} DIRECTORY)
set(server ${wine_dir}/wineserver64)
if(NOT EXISTS ${server})
  set(server ${wine_dir}/wineserver)
endif()

if(NOT EXISTS ${PREFIX}/system.reg)
  execute_process(COMMAND ${EMULATOR} wineboot -i OUTPUT_QUIET ERROR_QUIET TIMEOUT 300)
  execute_process(COMMAND ${server} -w TIMEOUT 300)
endif()

get_filename_component(dir ${OUTPUT} DIRECTORY)
get_filename_component(name ${OUTPUT} NAME)
file(MAKE_DIRECTORY ${dir})
foreach(attempt 1 2 3)
  file(REMOVE ${OUTPUT})
  execute_process(COMMAND ${EMULATOR} ${TOOL} sample ${name} 40 4
                  WORKING_DIRECTORY ${dir} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 300)
  if(result EQUAL 0 AND EXISTS ${OUTPUT})
    return()
  endif()
  message(STATUS "pbtool sample, attempt ${attempt}: ${result}\n${out}${err}")
  execute_process(COMMAND ${server} -k TIMEOUT 60)
  execute_process(COMMAND ${server} -w TIMEOUT 60)
endforeach()
message(FATAL_ERROR "the sample phonebook could not be made: ${result}")
