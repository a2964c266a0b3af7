# Chipmunk as scripts/setup.sh builds it, without its debug checks and with the game's rule for floating point.
# Debian's package would serve as well, but for its checks: it prints two lines when a match starts, and it is
# 1.4 times slower.
set(CHIPMUNK_FOLDER "${PROJECT_SOURCE_DIR}/build/chipmunk")
set(CHIPMUNK_LIBRARY "${CHIPMUNK_FOLDER}/lib/libchipmunk.a")
if(NOT EXISTS "${CHIPMUNK_LIBRARY}" OR NOT EXISTS "${CHIPMUNK_FOLDER}/include/chipmunk/chipmunk.h")
    message(FATAL_ERROR "Chipmunk is not in ${CHIPMUNK_FOLDER}: scripts/setup.sh builds it.")
endif()

add_library(Chipmunk::chipmunk STATIC IMPORTED)
set_target_properties(Chipmunk::chipmunk PROPERTIES
    IMPORTED_LOCATION "${CHIPMUNK_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${CHIPMUNK_FOLDER}/include"
    INTERFACE_LINK_LIBRARIES m)
