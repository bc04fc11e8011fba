# Reads resources/pictures.txt, the one list of the pictures' file names, for the whole build:
# CHESS_PICTURE_<role> is the file's path under CHESS_RESOURCES_DIR, CHESS_PICTURE_ROLES the
# roles in the list's order, CHESS_ICON_RENDITION_SIZES the sizes of the icon's renditions (the
# roles iconN). The design's picturefiles.h is written from these, so the names flow from the
# list into the build and from there into the C++.
set(CHESS_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/resources")
set(picture_list "${CHESS_RESOURCES_DIR}/pictures.txt")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${picture_list}")

file(STRINGS "${picture_list}" picture_lines REGEX "^[^#]")
set(CHESS_PICTURE_ROLES "")
set(CHESS_ICON_RENDITION_SIZES "")
foreach(line IN LISTS picture_lines)
    if(NOT line MATCHES "^([A-Za-z0-9]+) +([A-Za-z0-9._@/-]+)$")
        message(FATAL_ERROR "${picture_list}: not a role and a file name: ${line}")
    endif()
    set(role "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    set(CHESS_PICTURE_${role} "${path}")
    list(APPEND CHESS_PICTURE_ROLES ${role})
    if(role MATCHES "^icon([0-9]+)$")
        list(APPEND CHESS_ICON_RENDITION_SIZES ${CMAKE_MATCH_1})
    endif()
    # The tools' build is the one that draws them.
    if(NOT CHESS_BUILD_TOOLS AND NOT EXISTS "${CHESS_RESOURCES_DIR}/${path}")
        message(FATAL_ERROR "resources/${path} is missing: ${picture_list} names it as the "
            "picture ${role}; `make pictures` draws the pictures")
    endif()
endforeach()
foreach(role diagram diagram2x icon iconSvg iconWindows)
    if(NOT DEFINED CHESS_PICTURE_${role})
        message(FATAL_ERROR "${picture_list} names no picture ${role}")
    endif()
endforeach()
