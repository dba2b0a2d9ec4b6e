# `cmake --install`: each program in a folder of its own under <prefix>/lib with the files it
# ships, as it finds them beside its executable, and a starter of its name in <prefix>/bin.
# The installed files are only read by an ordinary account, which keeps a program folder of its
# own (core/ProgramFolder.h).
#   qvr_install_program(<target> <folder> <shipped files>...)
function(qvr_install_program target folder)
    install(TARGETS ${target} RUNTIME DESTINATION lib/${folder})
    install(FILES ${ARGN} DESTINATION lib/${folder})
    # A link: the program finds its folder through the link, where its executable lies. Made in
    # the build folder and installed as a file, so the install manifest and the package list it.
    set(link ${CMAKE_BINARY_DIR}/starters/${target})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/starters)
    file(CREATE_LINK ../lib/${folder}/${target} ${link} SYMBOLIC)
    install(FILES ${link} DESTINATION bin)
endfunction()

qvr_install_program(QVR-PC qvr-pc ${QVR_PROGRAM_DIR}/Master.dat ${QVR_PROGRAM_DIR}/Comment.dat)
qvr_install_program(QVR-PCQZ qvr-pcqz ${QVR_PROGRAM_DIR}/Mastqz.dat ${QVR_PROGRAM_DIR}/Alarm.wav)
