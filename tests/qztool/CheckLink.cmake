# Fails unless every library of LIBRARIES (comma-separated) is one of ALLOWED, and the shared
# printing library is among them.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" libraries "${LIBRARIES}")
string(REPLACE "," ";" allowed "${ALLOWED}")
if(NOT "qvr_printshared" IN_LIST libraries)
    message(FATAL_ERROR "the adapter tool does not link the shared printing library: ${libraries}")
endif()
foreach(library IN LISTS libraries)
    if(NOT library IN_LIST allowed)
        message(FATAL_ERROR "the adapter tool links ${library}, a library of QVR-PC")
    endif()
endforeach()
message(STATUS "the adapter tool links ${libraries}")
