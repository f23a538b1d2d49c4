# hd_library(<target> SOURCES ... DEPS ...)
# One static library per source folder; the folder is its include root's child, so
# code includes "platform/db/cursor.h", "core/globals.h" and so on.
function(hd_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# The tests of a program marked POSTGRES share one PostgreSQL cluster (tests/support/pg_cluster.h):
# a fixture starts it before the first of them and stops it after the last; each test process
# finds it through HD_PG_CLUSTER. Sets <out> to the properties its tests need.
function(hd_pg_fixture name out)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}.pgcluster)
  add_dependencies(${name} pg_test_cluster)
  add_test(NAME ${name}.postgres-start COMMAND pg_test_cluster start ${file})
  add_test(NAME ${name}.postgres-stop COMMAND pg_test_cluster stop ${file})
  set_tests_properties(${name}.postgres-start PROPERTIES FIXTURES_SETUP ${name}_pg)
  set_tests_properties(${name}.postgres-stop PROPERTIES FIXTURES_CLEANUP ${name}_pg)
  set(${out} FIXTURES_REQUIRED ${name}_pg ENVIRONMENT_MODIFICATION HD_PG_CLUSTER=set:${file} PARENT_SCOPE)
endfunction()

# hd_test(<name> [POSTGRES] SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(hd_test name)
  cmake_parse_arguments(ARG "POSTGRES" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} hd_testsupport GTest::gtest GTest::gtest_main)
  set(pg)
  if(ARG_POSTGRES)
    hd_pg_fixture(${name} pg)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${pg})
endfunction()

# hd_qt_test(<name> [POSTGRES] [GUARDED] SOURCES ... DEPS ...): a test with one QApplication for the
# run; GUARDED: the program's guarded application, with the window error place installed.
function(hd_qt_test name)
  cmake_parse_arguments(ARG "POSTGRES;GUARDED" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set(main hd_qtmain)
  if(ARG_GUARDED)
    set(main hd_qtmain_guarded)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} hd_testsupport ${main} GTest::gtest)
  set(pg)
  if(ARG_POSTGRES)
    hd_pg_fixture(${name} pg)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${pg})
endfunction()
