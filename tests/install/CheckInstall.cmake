# Installs the build into a scratch prefix while the build's own copies of the master databases
# are changed, as a run of the program from the build changes them, and expects each installed
# file byte-equal to the one the build made, with the marker that keeps every run out of the
# installed folders. The build's copies are given back as they were.
#   cmake -DBUILD=<build folder> -DSHIPPED=<shipped folder> -DPROGRAM=<executables' folder>
#         -DSCRATCH=<scratch folder in the build> -P CheckInstall.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(changed Master.dat Mastqz.dat)
foreach(file IN LISTS changed)
    file(RENAME ${PROGRAM}/${file} ${SCRATCH}/kept-${file})
    file(WRITE ${PROGRAM}/${file} "changed by a run of the build")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${SCRATCH}/prefix
                RESULT_VARIABLE installResult OUTPUT_QUIET)
foreach(file IN LISTS changed)
    file(RENAME ${SCRATCH}/kept-${file} ${PROGRAM}/${file})
endforeach()
if(NOT installResult EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${installResult}")
endif()

set(failures)
foreach(installed qvr-pc/Master.dat qvr-pc/Comment.dat qvr-pcqz/Mastqz.dat qvr-pcqz/Alarm.wav)
    get_filename_component(name ${installed} NAME)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/prefix/lib/${installed} ${SHIPPED}/${name}
                    RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        list(APPEND failures "lib/${installed} is not the file the build made")
    endif()
endforeach()
foreach(folder qvr-pc qvr-pcqz)
    if(NOT EXISTS ${SCRATCH}/prefix/lib/${folder}/INSTALLED)
        list(APPEND failures "lib/${folder} has no marker INSTALLED")
    endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "${failures}")
endif()
