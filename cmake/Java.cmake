find_package(Java 17 REQUIRED COMPONENTS Development)
include(UseJava)

# Builds <build>/lib/<name>.jar from the .java files below FOLDER. Other arguments go to add_jar.
function(add_java_archive name)
    cmake_parse_arguments(PARSE_ARGV 1 archive "" "FOLDER" "")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${archive_FOLDER}/*.java")
    set(CMAKE_JAVA_COMPILE_FLAGS --release 17 -encoding UTF-8 -Xlint:all,-path -Werror)
    add_jar(${name} SOURCES ${sources} OUTPUT_DIR "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}" ${archive_UNPARSED_ARGUMENTS})
endfunction()
