# A Wine prefix of a build's own for the tests that need one, as the CTest fixture NAME: made
# fresh (test NAME_make) before the first test that requires NAME, removed (NAME_remove) after
# the last; see wineprefix.sh. COPY_OF makes it a copy of the prefix of another such fixture, so
# that tests which each stop and start their prefix's desktop process run side by side.
#   add_wineprefix_fixture(NAME PREFIX [COPY_OF FIXTURE FIXTURE_PREFIX])
function(add_wineprefix_fixture name prefix)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "COPY_OF")
    set(script "${PROJECT_SOURCE_DIR}/tests/windows/wineprefix.sh")
    if(arg_COPY_OF)
        list(GET arg_COPY_OF 0 made)
        list(GET arg_COPY_OF 1 made_prefix)
        chess_add_test(${name}_make COMMAND ${script} copy ${prefix} ${made_prefix}
            FIXTURES_SETUP ${name} FIXTURES_REQUIRED ${made})
    else()
        # Under make test, a copy of the one prefix made for the whole run.
        chess_add_test(${name}_make COMMAND ${script} make ${prefix} FIXTURES_SETUP ${name}
            FIXTURES_REQUIRED suite.wineprefix)
    endif()
    chess_add_test(${name}_remove COMMAND ${script} remove ${prefix} FIXTURES_CLEANUP ${name})
endfunction()
