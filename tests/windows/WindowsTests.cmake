# The Windows build's tests: the engine's tests that need no database, built
# for Windows and run whole, one program per subsystem. On the build machine
# CMAKE_CROSSCOMPILING_EMULATOR runs them under Wine. Suites that open a
# database (they need the Firebird client) are left out by name.
set(SIGAP_TESTS ${CMAKE_CURRENT_SOURCE_DIR})

file(GLOB SIGAP_TEST_SUPPORT CONFIGURE_DEPENDS ${SIGAP_TESTS}/support/*.cpp)
list(FILTER SIGAP_TEST_SUPPORT EXCLUDE REGEX "TestMain\\.cpp$")
add_library(sigap_test_support STATIC ${SIGAP_TEST_SUPPORT})
target_include_directories(sigap_test_support PUBLIC ${SIGAP_TESTS})
target_link_libraries(sigap_test_support PUBLIC sigap_data sigap_demo GTest::gtest)

# name FILES <test sources relative to tests/> LIBS <libraries> [SKIP <suite patterns>]
# [OWN_MAIN]
function(sigap_windows_test name)
  cmake_parse_arguments(T "OWN_MAIN" "" "FILES;LIBS;SKIP" ${ARGN})
  set(sources)
  foreach(file IN LISTS T_FILES)
    list(APPEND sources ${SIGAP_TESTS}/${file})
  endforeach()
  if(NOT T_OWN_MAIN)
    list(APPEND sources ${SIGAP_TESTS}/support/TestMain.cpp)
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${SIGAP_TESTS})
  target_compile_definitions(${name} PRIVATE SIGAP_TESTS_DIR="${SIGAP_TESTS}")
  target_link_libraries(${name} PRIVATE sigap_test_support ${T_LIBS} GTest::gtest GTest::gmock)
  set(args)
  if(T_SKIP)
    string(JOIN ":" skipped ${T_SKIP})
    set(args "--gtest_filter=-${skipped}")
  endif()
  add_test(NAME ${name} COMMAND ${name} ${args})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;SIGAP_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Ini, path codes with Windows paths, whole-file writes, the folder lock, the
# client library's search, the console's stop events, the loaded DLLs.
sigap_windows_test(sigap_win_data_tests
  FILES data/AmountTest.cpp data/ClientLibraryTest.cpp data/IniFileTest.cpp data/PathsTest.cpp
    data/RecordSetTest.cpp data/SafeFileTest.cpp data/DataPacketTest.cpp
    export/run/FolderLockTest.cpp app/StopSignalsTest.cpp app/LoadedModulesTest.cpp
  LIBS sigap_export sigap_stop sigap_shell)

# The writer and the field formatting, the catalogue, the validator.
file(GLOB SIGAP_WIN_EXPORT_TESTS RELATIVE ${SIGAP_TESTS} CONFIGURE_DEPENDS
  ${SIGAP_TESTS}/export/files/*.cpp ${SIGAP_TESTS}/export/validate/*.cpp)
sigap_windows_test(sigap_win_export_tests
  FILES ${SIGAP_WIN_EXPORT_TESTS}
  LIBS sigap_export sigap_export_validate
  SKIP MontaFiltroLikeDbTest.* DadosContaTCETest.*)

# The viewer's reading, pivot and CSV.
file(GLOB SIGAP_WIN_VIEW_TESTS RELATIVE ${SIGAP_TESTS} CONFIGURE_DEPENDS ${SIGAP_TESTS}/view/*.cpp)
sigap_windows_test(sigap_win_view_tests FILES ${SIGAP_WIN_VIEW_TESTS} LIBS sigap_view
  SKIP LookupTest.*)

# The report renderer and the log report, to PDF.
file(GLOB SIGAP_WIN_REPORT_TESTS RELATIVE ${SIGAP_TESTS} CONFIGURE_DEPENDS
  ${SIGAP_TESTS}/report/*.cpp ${SIGAP_TESTS}/export/report/*.cpp)
sigap_windows_test(sigap_win_report_tests OWN_MAIN
  FILES ${SIGAP_WIN_REPORT_TESTS}
  LIBS sigap_export_report sigap_export
  SKIP LogReportHeaderTest.*)

# The release key (the representative's tool and the lock window share it) and
# the signatures and hashes under it.
sigap_windows_test(sigap_win_release_key_tests
  FILES maintenance/ReleaseKeysTest.cpp data/CryptoTest.cpp LIBS sigap_release_key)

# The archive's comparison of two runs.
sigap_windows_test(sigap_win_history_tests FILES history/CompareTest.cpp LIBS sigap_history)
