# A JSON file as a C++ header that lists every value in it by its path, for test programs that
# mingw-w64 builds and Wine runs, with no JSON reader of their own:
#   cmake -DJSON=FILE.json -DOUTPUT=HEADER.h -P flattenjson.cmake
# A path joins the keys and indices with "/" ("controls/2/name"); an array's length stands under
# "PATH/length". Texts keep their line ends, inside raw string literals.
cmake_minimum_required(VERSION 3.19)

file(READ "${JSON}" json)
set_property(GLOBAL PROPERTY facts "")
set_property(GLOBAL PROPERTY count 0)

function(add_fact path value null)
    set_property(GLOBAL APPEND_STRING PROPERTY facts
        "    Fact {u\"${path}\", uR\"fact(${value})fact\", ${null}},\n")
    get_property(count GLOBAL PROPERTY count)
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY count ${count})
endfunction()

# ARGN: the keys and indices that lead to the value.
function(flatten)
    string(JSON type TYPE "${json}" ${ARGN})
    list(JOIN ARGN "/" path)
    if(type STREQUAL "NULL")
        add_fact("${path}" "" true)
    elseif(type STREQUAL "OBJECT" OR type STREQUAL "ARRAY")
        string(JSON length LENGTH "${json}" ${ARGN})
        if(type STREQUAL "ARRAY")
            add_fact("${path}/length" "${length}" false)
        endif()
        math(EXPR last "${length} - 1")
        foreach(index RANGE 0 ${last})
            if(length EQUAL 0)
                break()
            endif()
            if(type STREQUAL "OBJECT")
                string(JSON key MEMBER "${json}" ${ARGN} ${index})
                flatten(${ARGN} "${key}")
            else()
                flatten(${ARGN} ${index})
            endif()
        endforeach()
    else()
        string(JSON value GET "${json}" ${ARGN})
        add_fact("${path}" "${value}" false)
    endif()
endfunction()

flatten()
get_property(facts GLOBAL PROPERTY facts)
get_property(count GLOBAL PROPERTY count)
get_filename_component(source "${JSON}" NAME)
file(WRITE "${OUTPUT}.new" "// Made by flattenjson.cmake from ${source}: edit that file, not this one.
#pragma once

#include <array>
#include <string_view>

namespace flatjson {

struct Fact
{
    std::u16string_view path;
    std::u16string_view value;
    bool null;
};

// Sized here: deduced from so many values, the size would exceed clang's limit on fold
// expressions.
inline constexpr std::array<Fact, ${count}> kFacts {{
${facts}}};

} // namespace flatjson
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
