# pb_add_test(name SOURCES ... [LIBS ...] [GUI]): one test executable, one ctest
# entry (every Wine process start costs about a second). GUI tests share the
# display, foreground and cursor, so they run one at a time.
function(pb_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE pb_test_harness ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PB_BIN_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(T_GUI)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()

# pb_add_language_run(test expectedLanguage locale filter): runs an existing
# test executable once more under another interface language. Wine takes the
# language from the locale of the process that starts it, so every language
# is a run of its own; the tests read the language they should see from
# PB_EXPECT_LANGUAGE.
function(pb_add_language_run test language locale filter)
  add_test(NAME ${test}_${locale} COMMAND ${test} --gtest_filter=${filter} WORKING_DIRECTORY ${PB_BIN_DIR})
  set_tests_properties(${test}_${locale} PROPERTIES TIMEOUT 600 RESOURCE_LOCK display
    ENVIRONMENT "LANG=${locale};LC_ALL=${locale};PB_EXPECT_LANGUAGE=${language}")
endfunction()

# pb_add_dpi_run(test dpi filter): runs an existing test executable once more
# on a display of `dpi` (PB_TEST_DPI; tests/harness/DisplayDpi.h), in English
# and in Hebrew.
function(pb_add_dpi_run test dpi filter)
  add_test(NAME ${test}_${dpi}dpi COMMAND ${test} --gtest_filter=${filter} WORKING_DIRECTORY ${PB_BIN_DIR})
  set_tests_properties(${test}_${dpi}dpi PROPERTIES TIMEOUT 600 RESOURCE_LOCK display
    ENVIRONMENT "PB_TEST_DPI=${dpi}")
  add_test(NAME ${test}_${dpi}dpi_he_IL COMMAND ${test} --gtest_filter=${filter} WORKING_DIRECTORY ${PB_BIN_DIR})
  set_tests_properties(${test}_${dpi}dpi_he_IL PROPERTIES TIMEOUT 600 RESOURCE_LOCK display
    ENVIRONMENT "PB_TEST_DPI=${dpi};LANG=he_IL.UTF-8;LC_ALL=he_IL.UTF-8;PB_EXPECT_LANGUAGE=he-IL")
endfunction()

# pb_layer(target FOLDERS dir... [LINKS lower-target...] [INTERFACE]):
# one layer of the program. Its headers are reached as "folder/File.h" from
# an include root of its own that holds only its folders (links into the
# source tree); a layer sees its own folders and those of the layers it links,
# so including a header of a layer above fails to build.
function(pb_layer target)
  cmake_parse_arguments(L "INTERFACE" "" "FOLDERS;LINKS;SOURCES" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(folder IN LISTS L_FOLDERS)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  if(L_INTERFACE)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${L_LINKS})
  else()
    add_library(${target} STATIC ${L_SOURCES})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${L_LINKS})
  endif()
endfunction()

# pb_version_resource(target file-name description): a version resource in
# the target, from the build's one version (PB_VERSION), company and product.
function(pb_version_resource target file description)
  set(PB_VERSION_FILE "${file}")
  set(PB_VERSION_DESCRIPTION "${description}")
  get_filename_component(PB_VERSION_INTERNAL "${file}" NAME_WE)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(PB_VERSION_FILE_TYPE VFT_APP)
  else()
    set(PB_VERSION_FILE_TYPE VFT_DLL)
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/VersionInfo.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
