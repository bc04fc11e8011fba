# Reads resources/pictures.txt, the one list of the pictures' file names, for the whole build:
# CHESS_PICTURE_<role> is the file's path under CHESS_RESOURCES_DIR, CHESS_PICTURE_ROLES the
# roles in the list's order, CHESS_ICON_RENDITION_SIZES the sizes of the icon's renditions (the
# roles iconN), CHESS_DIAGRAM_RENDITION_ROLES and CHESS_DIAGRAM_RENDITION_SCALES the diagram's
# renditions (diagram at scale 1, diagramNx at scale N), densest last. The design's picturefiles.h is written from these, so the names flow from the
# list into the build and from there into the C++.
set(CHESS_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/resources")
set(picture_list "${CHESS_RESOURCES_DIR}/pictures.txt")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${picture_list}")

file(STRINGS "${picture_list}" picture_lines REGEX "^[^#]")
set(CHESS_PICTURE_ROLES "")
set(CHESS_ICON_RENDITION_SIZES "")
set(CHESS_DIAGRAM_RENDITION_ROLES "")
set(CHESS_DIAGRAM_RENDITION_SCALES "")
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
    if(role MATCHES "^diagram(([0-9]+)x)?$")
        set(scale 1)
        if(CMAKE_MATCH_2)
            set(scale ${CMAKE_MATCH_2})
        endif()
        # The faces take the first rendition at least as dense as the screen: sparsest first.
        if(CHESS_DIAGRAM_RENDITION_SCALES)
            list(GET CHESS_DIAGRAM_RENDITION_SCALES -1 previous)
            if(NOT scale GREATER previous)
                message(FATAL_ERROR "${picture_list}: the diagram's renditions must follow each "
                    "other from the sparsest to the densest: ${role} comes after ${previous}x")
            endif()
        endif()
        list(APPEND CHESS_DIAGRAM_RENDITION_ROLES ${role})
        list(APPEND CHESS_DIAGRAM_RENDITION_SCALES ${scale})
    endif()
    # The tools' build is the one that draws them.
    if(NOT CHESS_BUILD_TOOLS AND NOT EXISTS "${CHESS_RESOURCES_DIR}/${path}")
        message(FATAL_ERROR "resources/${path} is missing: ${picture_list} names it as the "
            "picture ${role}; `make pictures` draws the pictures")
    endif()
endforeach()
foreach(role diagram icon iconSvg iconWindows)
    if(NOT DEFINED CHESS_PICTURE_${role})
        message(FATAL_ERROR "${picture_list} names no picture ${role}")
    endif()
endforeach()
