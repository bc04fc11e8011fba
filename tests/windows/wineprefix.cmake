# A Wine prefix of a build's own for the tests that need one, as the CTest fixture NAME: made
# fresh (test NAME_make) before the first test that requires NAME, removed (NAME_remove) after
# the last; see wineprefix.sh.
#   add_wineprefix_fixture(NAME PREFIX)
function(add_wineprefix_fixture name prefix)
    set(script "${PROJECT_SOURCE_DIR}/tests/windows/wineprefix.sh")
    add_test(NAME ${name}_make COMMAND ${script} make ${prefix})
    add_test(NAME ${name}_remove COMMAND ${script} remove ${prefix})
    set_tests_properties(${name}_make PROPERTIES FIXTURES_SETUP ${name})
    set_tests_properties(${name}_remove PROPERTIES FIXTURES_CLEANUP ${name})
endfunction()
