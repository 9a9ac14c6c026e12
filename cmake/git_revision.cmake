# The source revisions compiled into the program (shown in the information box).
find_package(Git QUIET)

# Per-component revisions, read again at every build into git_revisions.h.
set(DATEWELL_GIT_REVISIONS_DIR ${CMAKE_BINARY_DIR}/generated/git_revisions)
set(_revisions_command ${CMAKE_COMMAND}
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DOUTPUT=${DATEWELL_GIT_REVISIONS_DIR}/git_revisions.h
    -DGIT_EXECUTABLE=${GIT_EXECUTABLE}
    -P ${CMAKE_CURRENT_LIST_DIR}/write_git_revisions.cmake)
execute_process(COMMAND ${_revisions_command})
add_custom_target(datewell_git_revisions
    COMMAND ${_revisions_command}
    BYPRODUCTS ${DATEWELL_GIT_REVISIONS_DIR}/git_revisions.h
    COMMENT "Reading the source revisions"
    VERBATIM)

# Lets target include "git_revisions.h", always up to date when it compiles.
function(datewell_use_git_revisions target)
    add_dependencies(${target} datewell_git_revisions)
    target_include_directories(${target} PRIVATE ${DATEWELL_GIT_REVISIONS_DIR})
endfunction()
