# The first target of a group precompiles the headers; the rest of the group reuses its file.
# A precompiled header with debug information is a few hundred megabytes: one per target would
# take gigabytes of disk and minutes of compiling for the same headers.
#   qvr_shared_precompiled_headers(<target> <group> <headers>...)
function(qvr_shared_precompiled_headers target group)
    get_property(owner GLOBAL PROPERTY ${group})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${ARGN})
        set_property(GLOBAL PROPERTY ${group} ${target})
    endif()
endfunction()

# One static library per source folder. Every .cpp of the folder belongs to it (main.cpp
# excepted), so adding a file needs no CMake edit.
#   qvr_folder_library(<name> DEPS <libraries>... [EXCLUDE <files>...])
# EXCLUDE leaves out files that form a library of their own (the shared part of a folder).
function(qvr_folder_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    foreach(file ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
    if(NOT sources MATCHES "\\.cpp")
        # A folder whose subsystem has no code yet still takes part in the link graph.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    qvr_shared_precompiled_headers(${name} QVR_LIBRARY_PCH
        <QtCore/QString> <QtCore/QByteArray> <QtCore/QVariant> <QtCore/QList>
        <QtWidgets/QWidget> <vector> <string> <functional>)
endfunction()

# A library of its own for part of a folder (listed by name), which its folder library then
# leaves out with EXCLUDE: the pieces the adapter tool shares, or what runs without widgets.
# Nothing of QtWidgets is precompiled into it.
#   qvr_part_library(<name> FILES <files>... DEPS <libraries>...)
function(qvr_part_library name)
    cmake_parse_arguments(ARG "" "" "FILES;DEPS" ${ARGN})
    list(TRANSFORM ARG_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One GoogleTest executable per test folder (tests/<folder>), each test its own CTest case.
# A folder without tests yet builds nothing. A CORE folder's tests run under a QCoreApplication:
# they get that entry point and the test support without widgets, nothing of QtWidgets else.
#   qvr_test_folder(<name> <folder> [CORE] DEPS <libraries>...)
function(qvr_test_folder name folder)
    cmake_parse_arguments(ARG "CORE" "" "DEPS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    if(NOT sources)
        return()
    endif()
    set(support testsupport)
    if(ARG_CORE)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/core/coreMain.cpp)
        set(support testsupportbase)
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${support} ${ARG_DEPS})
    # The test support passes on its waiting checks (tests/support/QtWaitChecks.h) with itself.
    if(ARG_CORE)
        target_precompile_headers(${name} PRIVATE <QtCore/QString>)
    else()
        qvr_shared_precompiled_headers(${name} QVR_TEST_PCH <QtCore/QString> <QtWidgets/QWidget>)
    endif()
    # Test names as GoogleTest gives them: a parameterised case is named by its name generator,
    # not followed by a dump of its parameter. The properties take one value each: a list here
    # would be split into property names. The locale is set by the test entry points.
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
endfunction()
