# The version and the release date are written once, in project() and CHESS_RELEASE_DATE; every
# file that shows them takes one of the forms made here (see docs/releasing.md).
#   PROJECT_VERSION        1.0.0.0  file names, packages, the version record's numbers
#   CHESS_VERSION_STRING   1.00     the version record's texts, the window, the manual page,
#                                   the software-centre entry: the major version and the minor
#                                   in two digits, then the build and the revision when set
#   CHESS_RELEASE_DATE_RFC2822      the Debian changelog's form of the date

if(PROJECT_VERSION_MINOR LESS 10)
    set(CHESS_VERSION_STRING "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}")
else()
    set(CHESS_VERSION_STRING "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()
if(PROJECT_VERSION_PATCH OR PROJECT_VERSION_TWEAK)
    string(APPEND CHESS_VERSION_STRING ".${PROJECT_VERSION_PATCH}")
endif()
if(PROJECT_VERSION_TWEAK)
    string(APPEND CHESS_VERSION_STRING ".${PROJECT_VERSION_TWEAK}")
endif()

# The weekday by Sakamoto's rule, 0 for Sunday.
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" date_parts
    "${CHESS_RELEASE_DATE}")
if(NOT date_parts)
    message(FATAL_ERROR "CHESS_RELEASE_DATE is not YYYY-MM-DD: ${CHESS_RELEASE_DATE}")
endif()
set(release_year "${CMAKE_MATCH_1}")
set(release_day "${CMAKE_MATCH_3}")
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
math(EXPR month_index "${month} - 1")
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET month_offsets ${month_index} month_offset)
if(month LESS 3)
    math(EXPR year "${year} - 1")
endif()
math(EXPR weekday
    "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${month_offset} + ${day}) % 7")
list(GET weekday_names ${weekday} weekday_name)
list(GET month_names ${month_index} month_name)
set(CHESS_RELEASE_DATE_RFC2822
    "${weekday_name}, ${release_day} ${month_name} ${release_year} 09:00:00 +0000")
