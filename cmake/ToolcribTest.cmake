# toolcrib_add_test(name SOURCES a.cpp b.cpp LIBS lib... [GUI] [DB])
#
# One GoogleTest executable whose cases are discovered as separate CTest tests, each with one label:
# `db` when it touches a database back end, `gui` when it builds widgets, `unit` otherwise. Every case runs
# on the offscreen platform. (gtest_discover_tests cannot carry list-valued properties, hence one label
# and one environment variable; tests find the source folder through sourceTreePath() of the test support library.)
function(toolcrib_add_test name)
  cmake_parse_arguments(T "GUI;DB" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} toolcrib_testsupport GTest::gtest GTest::gtest_main)
  set(label unit)
  if(T_DB)
    set(label db)
  elseif(T_GUI)
    set(label gui)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
