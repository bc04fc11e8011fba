# Writes the site's service worker from serviceworker.js.in: every file the folder holds, with its
# SHA-256, and the release's name, a hash of that list. A release that changes any file changes
# the worker's bytes, which is how a browser that has the site learns that there is a new one.
# The folder is what gets published, so whatever it holds is what the worker keeps: the pictures
# that the page's srcset picks by density as the page fetches them, every other file at once.
#   cmake -DSITE=build-web/site -P writeserviceworker.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SITE)
    message(FATAL_ERROR "usage: cmake -DSITE=folder -P writeserviceworker.cmake")
endif()
set(worker serviceworker.js)

file(GLOB_RECURSE names RELATIVE "${SITE}" LIST_DIRECTORIES false "${SITE}/*")
list(REMOVE_ITEM names ${worker})
list(SORT names)
if(NOT names)
    message(FATAL_ERROR "${SITE} holds no files")
endif()

set(FILES "")
set(listing "")
foreach(name IN LISTS names)
    # The names go into the script between quotes, and into URLs as they are.
    if(NOT name MATCHES "^[A-Za-z0-9._@/-]+$")
        message(FATAL_ERROR "${SITE}/${name}: a name a URL cannot carry as it is")
    endif()
    file(SHA256 "${SITE}/${name}" hash)
    string(APPEND FILES "    ['${name}', '${hash}'],\n")
    string(APPEND listing "${hash}  ${name}\n")
endforeach()
string(SHA256 RELEASE "${listing}")

# The page is the one that picks, so its own candidates are the list.
set(PICKED_BY_DENSITY "")
file(READ "${SITE}/index.html" page)
string(REGEX MATCHALL "srcset=\"[^\"]*\"" sets "${page}")
foreach(srcset IN LISTS sets)
    string(REGEX REPLACE "^srcset=\"(.*)\"$" "\\1" candidates "${srcset}")
    string(REPLACE "," ";" candidates "${candidates}")
    foreach(candidate IN LISTS candidates)
        string(STRIP "${candidate}" candidate)
        string(REGEX REPLACE " .*" "" name "${candidate}")
        if(NOT name IN_LIST names)
            message(FATAL_ERROR "${SITE}/index.html picks ${name} by density, and the site has no such file")
        endif()
        string(APPEND PICKED_BY_DENSITY "    '${name}',\n")
    endforeach()
endforeach()

configure_file("${CMAKE_CURRENT_LIST_DIR}/serviceworker.js.in" "${SITE}/${worker}" @ONLY)
