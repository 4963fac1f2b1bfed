# Shared build rules: warnings, and one static library per source folder.

function(quillon_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(QUILLON_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# quillon_add_library(<target> [DEPS <targets...>])
# Builds every .cpp in the calling folder (recursively) into a static library whose
# headers are found by file name from anywhere in the project.
function(quillon_add_library target)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${target} STATIC ${sources} ${headers})
    # Moc must run again whenever the set of headers changes: its step only watches the headers it
    # saw last time, so a header arriving with a rebase would stay without meta-object code.
    set(header_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_headers.txt)
    set(previous_headers "")
    if(EXISTS ${header_list})
        file(READ ${header_list} previous_headers)
    endif()
    if(NOT previous_headers STREQUAL "${headers}")
        file(WRITE ${header_list} "${headers}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    quillon_warnings(${target})
endfunction()
