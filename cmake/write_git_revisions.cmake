# Writes the header with the source revision of each component of the program.
# Run at every build (cmake -P) with SOURCE_DIR, OUTPUT and GIT_EXECUTABLE set;
# the header is rewritten only when a revision changed, so nothing recompiles
# without need.
#
# A component's revision is the short hash of the last commit that touched its
# folders, followed by "-dirty" when tracked files there differ from that
# commit (the same convention as "git describe --dirty").

function(component_revision out_var)
    set(paths ${ARGN})
    set(revision "unknown")
    if(GIT_EXECUTABLE AND EXISTS "${SOURCE_DIR}/.git")
        execute_process(
            COMMAND "${GIT_EXECUTABLE}" --no-optional-locks log -1 --format=%h -- ${paths}
            WORKING_DIRECTORY "${SOURCE_DIR}"
            OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE rc ERROR_QUIET)
        if(rc EQUAL 0 AND hash)
            set(revision "${hash}")
            execute_process(
                COMMAND "${GIT_EXECUTABLE}" --no-optional-locks diff --quiet HEAD -- ${paths}
                WORKING_DIRECTORY "${SOURCE_DIR}"
                RESULT_VARIABLE changed OUTPUT_QUIET ERROR_QUIET)
            if(changed EQUAL 1)
                string(APPEND revision "-dirty")
            endif()
        endif()
    endif()
    set(${out_var} "${revision}" PARENT_SCOPE)
endfunction()

component_revision(application_revision app exiftool photo_write resources)
component_revision(infrastructure_revision CMakeLists.txt cmake tools)
component_revision(toolkit_revision orv_toolkit)

set(content "// Written by the build from the version-control state; do not edit.
#pragma once
#define DATEWELL_APPLICATION_REVISION \"${application_revision}\"
#define DATEWELL_INFRASTRUCTURE_REVISION \"${infrastructure_revision}\"
#define DATEWELL_TOOLKIT_REVISION \"${toolkit_revision}\"
")

set(old_content "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old_content)
endif()
if(NOT old_content STREQUAL content)
    file(WRITE "${OUTPUT}" "${content}")
endif()
