# Fails when EXECUTABLE loads a widget library, however indirectly.
cmake_minimum_required(VERSION 3.25)
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${EXECUTABLE}" RESOLVED_DEPENDENCIES_VAR loaded
     UNRESOLVED_DEPENDENCIES_VAR missing)
if(missing)
    message(FATAL_ERROR "${EXECUTABLE} needs libraries not found: ${missing}")
endif()
foreach(library IN LISTS loaded)
    if(library MATCHES "Widgets")
        message(FATAL_ERROR "${EXECUTABLE} loads ${library}")
    endif()
endforeach()
list(LENGTH loaded count)
message(STATUS "${EXECUTABLE} loads ${count} libraries, none of widgets")
