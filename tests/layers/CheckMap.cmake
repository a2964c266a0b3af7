# Holds the map of docs/architecture.md against the libraries that the build makes:
#     cmake -D MAP=docs/architecture.md -D BUILT=built_map.cmake -P CheckMap.cmake
# The map is the document up to its first section: a diagram between ``` lines, which must name every library,
# and a table whose rows are "| `target` | `link`, `link` |", one for each library, with exactly the libraries
# that it links. A word of the diagram with an underscore in it is a library's name, and must be one.
cmake_minimum_required(VERSION 3.25)

include("${BUILT}")

file(READ "${MAP}" document)
string(FIND "${document}" "\n## " first_section)
string(SUBSTRING "${document}" 0 ${first_section} map)

string(REGEX MATCH "\n```\n(.*)\n```" diagram "${map}")
string(REGEX MATCHALL "[A-Za-z0-9_]+" diagram_words "${CMAKE_MATCH_1}")

set(map_targets "")
string(REGEX MATCHALL "\n\\|[^\n]*" rows "${map}")
foreach(row IN LISTS rows)
    if(row MATCHES "^\n\\| *`([a-z0-9_]+)` *\\|(.*)\\| *$")
        set(target "${CMAKE_MATCH_1}")
        string(REGEX MATCHALL "`[a-z0-9_]+`" links "${CMAKE_MATCH_2}")
        list(TRANSFORM links REPLACE "`" "")
        list(SORT links)
        list(APPEND map_targets "${target}")
        set(map_links_${target} "${links}")
    endif()
endforeach()

# "a, b" or "nothing", for the messages.
function(spell variable)
    list(JOIN ARGN ", " text)
    if(text STREQUAL "")
        set(text "nothing")
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(target IN LISTS built_targets)
    if(NOT target IN_LIST diagram_words)
        list(APPEND faults "The build makes ${target}, which the diagram does not name.")
    endif()
    if(NOT target IN_LIST map_targets)
        list(APPEND faults "The build makes ${target}, which the table of links lacks.")
    elseif(NOT "${map_links_${target}}" STREQUAL "${built_links_${target}}")
        spell(built ${built_links_${target}})
        spell(drawn ${map_links_${target}})
        list(APPEND faults "${target} links ${built}, where the table says ${drawn}.")
    endif()
endforeach()
foreach(target IN LISTS map_targets)
    if(NOT target IN_LIST built_targets)
        list(APPEND faults "The table of links names ${target}, which the build does not make.")
    endif()
endforeach()
foreach(word IN LISTS diagram_words)
    if(word MATCHES "^[a-z0-9]+(_[a-z0-9]+)+$" AND NOT word IN_LIST built_targets)
        list(APPEND faults "The diagram names ${word}, which the build does not make.")
    endif()
endforeach()

if(faults)
    list(REMOVE_DUPLICATES faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "The map in ${MAP} and the build differ:\n${text}")
endif()
list(LENGTH built_targets count)
message(STATUS "The map shows all ${count} libraries and what each links.")
