# datewell_resource_bundle(<name> OUTPUT_VAR <var>
#                          [DIRECTORY <dir> PREFIX <prefix>]
#                          [FILES <alias>=<path> ...])
#
# Writes <name>.qrc at configure time: every file below DIRECTORY under the
# resource prefix PREFIX (paths relative to DIRECTORY), plus the extra FILES,
# each listed under its alias below "/". Compiles it with rcc and stores the
# generated source in <var>. The bundle's name is the qrc's base name, so it
# registers itself as "<name>" before main runs.
function(datewell_resource_bundle name)
    cmake_parse_arguments(ARG "" "OUTPUT_VAR;DIRECTORY;PREFIX" "FILES" ${ARGN})
    set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc")
    set(body "<!DOCTYPE RCC><RCC version=\"1.0\">\n")
    if(ARG_DIRECTORY)
        file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false
             RELATIVE "${ARG_DIRECTORY}" "${ARG_DIRECTORY}/*")
        list(SORT files)
        string(APPEND body "<qresource prefix=\"${ARG_PREFIX}\">\n")
        foreach(f IN LISTS files)
            if(f MATCHES "(^|/)\\.|README")
                continue()
            endif()
            string(APPEND body "  <file alias=\"${f}\">${ARG_DIRECTORY}/${f}</file>\n")
        endforeach()
        string(APPEND body "</qresource>\n")
    endif()
    if(ARG_FILES)
        string(APPEND body "<qresource prefix=\"/\">\n")
        foreach(entry IN LISTS ARG_FILES)
            string(REGEX MATCH "^([^=]+)=(.+)$" _ "${entry}")
            string(APPEND body "  <file alias=\"${CMAKE_MATCH_1}\">${CMAKE_MATCH_2}</file>\n")
        endforeach()
        string(APPEND body "</qresource>\n")
    endif()
    string(APPEND body "</RCC>\n")
    file(CONFIGURE OUTPUT "${qrc}" CONTENT "${body}")
    qt5_add_resources(generated "${qrc}")
    set(${ARG_OUTPUT_VAR} ${generated} PARENT_SCOPE)
endfunction()
