# A Wine prefix of a build's own for the tests that need one, as the CTest fixture NAME: made
# fresh (test NAME_make) before the first test that requires NAME, removed (NAME_remove) after
# the last; see wineprefix.sh.
#   add_wineprefix_fixture(NAME PREFIX)
function(add_wineprefix_fixture name prefix)
    set(script "${PROJECT_SOURCE_DIR}/tests/windows/wineprefix.sh")
    chess_add_test(${name}_make COMMAND ${script} make ${prefix} FIXTURES_SETUP ${name})
    chess_add_test(${name}_remove COMMAND ${script} remove ${prefix} FIXTURES_CLEANUP ${name})
endfunction()
