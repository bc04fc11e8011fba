# Test programs carry line tables only: all that a backtrace or a sanitizer's report reads, at
# two thirds of the compile time that full debug information costs them. The program keeps its
# full debug information. Each folder of tests adds them to what it compiles.
set(CHESS_TEST_COMPILE_OPTIONS $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)

# Every test of every build is added through chess_add_test, so that what a test needs from the
# others when ctest runs them side by side is said where the test is:
#   chess_add_test(NAME COMMAND command [arg...]
#       [LABELS "label;..."] [ENVIRONMENT VAR=value...] [TIMEOUT seconds] [PROCESSORS n] [COST n]
#       [RESOURCE_LOCK name...] [FIXTURES_REQUIRED name...] [FIXTURES_SETUP name...]
#       [FIXTURES_CLEANUP name...] [PASS_REGULAR_EXPRESSION regex])
# RESOURCE_LOCK names what the test must have to itself (a Wine prefix whose desktop process it
# stops and starts, a keyring); the FIXTURES_ make and remove what several tests share.
# PROCESSORS is what the test keeps busy, in ctest's slots: make test gives ctest several slots
# for each processor (SLOTS_PER_PROCESSOR in the Makefile), since most tests wait on a display,
# Wine or a browser; one slot is the default. A test that needs more slots waits until that many
# are free at once, while smaller ones keep taking them: claims stay small. COST starts the
# longest first where a clean tree has no run for ctest to learn their times from.
#
# make test runs every build folder's tests in one ctest run (CHESS_SUITE_FOLDERS), so each folder
# but build/ names its tests, fixtures and locks in a scope of its own (CHESS_TEST_SCOPE, set by
# its preset: "sanitize/tst_iveltrano"). Fixtures and locks named "suite." are the whole run's.
#
# Under the sanitizers every test fails on a leak, and a report of undefined behaviour stops it
# at once. Qt's Wayland plugin and its accessibility bridge leave objects behind at exit
# (tests/lsan.supp) whose stacks pass through libraries without frame pointers: the Wayland and
# accessibility tests take the slow unwinder, which sees past them.
set(CHESS_TEST_SCOPE "" CACHE STRING "What this build folder's tests are named in, in make test's one run")
# What the tests of the Linux build are given to test beside its own (the test preset sets them,
# the linux preset empties them); declared here, where a build without the tests sees them too.
set(CHESS_SUITE_FOLDERS "" CACHE STRING "The other build folders whose tests make test runs with these")
set(CHESS_WINDOWS_PROGRAM "" CACHE FILEPATH "The 64-bit Windows program for the test under Wine")
set(CHESS_WINDOWS_PROGRAM_32 "" CACHE FILEPATH "The 32-bit Windows program for the test under Wine")
set(CHESS_RELEASE_DIR "" CACHE PATH "The folder make release wrote, for its tests")
set(CHESS_RELEASE_KEYS "" CACHE PATH "The throwaway keys the release was signed with, if any")

function(chess_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;PROCESSORS;COST;PASS_REGULAR_EXPRESSION"
        "COMMAND;LABELS;ENVIRONMENT;RESOURCE_LOCK;FIXTURES_REQUIRED;FIXTURES_SETUP;FIXTURES_CLEANUP")
    if(arg_UNPARSED_ARGUMENTS OR NOT arg_COMMAND)
        message(FATAL_ERROR "chess_add_test(${name}): COMMAND missing or unknown arguments: "
            "${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(CHESS_TEST_SCOPE)
        set(name "${CHESS_TEST_SCOPE}/${name}")
        foreach(property IN ITEMS RESOURCE_LOCK FIXTURES_REQUIRED FIXTURES_SETUP FIXTURES_CLEANUP)
            list(TRANSFORM arg_${property} PREPEND "${CHESS_TEST_SCOPE}/")
            list(TRANSFORM arg_${property} REPLACE "^[^/]+/suite\\." "suite.")
        endforeach()
    endif()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})

    set(environment ${arg_ENVIRONMENT})
    if(CHESS_SANITIZE)
        set(asan_extra "")
        # The labels come as one argument ("realdisplay;wayland"), which PARSE_ARGV keeps whole,
        # its semicolons escaped.
        string(REPLACE "\\;" ";" labels "${arg_LABELS}")
        if("wayland" IN_LIST labels OR "accessibility" IN_LIST labels)
            set(asan_extra ":fast_unwind_on_malloc=0")
        endif()
        # GCC before 14 (libasan 12.2 here) records each block of dynamic TLS for LeakSanitizer
        # to scan, and misreads the place and size of one that begins 16 bytes past a page; at
        # the exit the tracer then scans junk and dies ("Tracer caught signal 11 ...
        # LeakSanitizer has encountered a fatal error") before looking for any leak
        # (google/sanitizers#1322, mended in LLVM 17's runtime, which GCC 14 takes). Without
        # the recording a leak is still found (tests/sanitizers/tst_dynamictls.cpp).
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
            string(APPEND asan_extra ":intercept_tls_get_addr=0")
        endif()
        list(APPEND environment
            "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0${asan_extra}"
            "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    if(environment)
        set_property(TEST ${name} PROPERTY ENVIRONMENT ${environment})
    endif()
    foreach(property IN ITEMS LABELS TIMEOUT PROCESSORS COST RESOURCE_LOCK FIXTURES_REQUIRED
            FIXTURES_SETUP FIXTURES_CLEANUP PASS_REGULAR_EXPRESSION)
        if(DEFINED arg_${property})
            set_property(TEST ${name} PROPERTY ${property} ${arg_${property}})
        endif()
    endforeach()
endfunction()
