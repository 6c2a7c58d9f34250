# Builds the release folder afresh, so nothing from an earlier build lingers:
#   cmake -DFOLDER=... -DSTRIP=... -DEDITOR=... -DLIBRARY=... -DTOOL=...
#         -DTEXTS_EN=... -DTEXTS_HE=... -DREADME=... -P MakeReleaseFolder.cmake
# The binaries are stripped: the symbols help nobody on a user's machine.
set(languages "Corvane/Language Data/V5.0")
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}/${languages}/en-US" "${FOLDER}/${languages}/he-IL")

function(ship source target)
  configure_file("${source}" "${FOLDER}/${target}" COPYONLY)
  if(STRIP AND target MATCHES "\\.(exe|dll)$")
    execute_process(COMMAND "${STRIP}" "${FOLDER}/${target}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "strip failed on ${target}")
    endif()
  endif()
endfunction()

ship("${EDITOR}" phonebook.exe)
ship("${LIBRARY}" cvnpbdb.dll)
ship("${TOOL}" pbtool.exe)
ship("${TEXTS_EN}" "${languages}/en-US/cvntext.dll")
ship("${TEXTS_HE}" "${languages}/he-IL/cvntext.dll")
ship("${README}" README.txt)
