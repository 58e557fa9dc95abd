# qvl_add_test(NAME LABEL label SOURCES ... LIBS ... [OWN_MAIN] [SERIAL] [LOCK resource])
# One GoogleTest executable whose cases are registered with CTest under one label.
# OWN_MAIN: the sources bring their own main() (Qt tests create the QApplication there).
# LOCK: no two cases holding the same resource run at once.
# SERIAL: each case runs alone, for cases that measure time against a sound server,
# which a loaded machine makes late.
include(GoogleTest)
function(qvl_add_test name)
  cmake_parse_arguments(T "OWN_MAIN;SERIAL" "LABEL;LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    QVL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QVL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QVL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  if(T_SERIAL)
    list(APPEND lock RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT 300 ${lock})
endfunction()
