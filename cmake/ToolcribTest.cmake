# toolcrib_add_test(name SOURCES a.cpp b.cpp LIBS lib... [GUI] [DB])
#
# One GoogleTest executable whose cases are discovered as separate CTest tests.
# Labels: unit always; db when it touches a database back end; gui when it builds widgets
# (those run on the offscreen platform).
function(toolcrib_add_test name)
  cmake_parse_arguments(T "GUI;DB" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} toolcrib_testsupport GTest::gtest GTest::gtest_main)
  set(labels unit)
  if(T_DB)
    list(APPEND labels db)
  endif()
  if(T_GUI)
    list(APPEND labels gui)
  endif()
  # A list inside PROPERTIES must keep its semicolons escaped, or only the first label sticks.
  string(REPLACE ";" "\\;" labels "${labels}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}"
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOOLCRIB_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
