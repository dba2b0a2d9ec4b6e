# `cmake --install`: each program in a folder of its own under <prefix>/lib with the files it
# ships, as the build made them (never the copies beside the build's executables, which a run
# of the build changes), and a starter of its name in <prefix>/bin.
# The marker INSTALLED tells the program that the folder is an installed copy, which it never
# writes: each account, root included, keeps a program folder of its own (core/ProgramFolder.h).
#   qvr_install_program(<target> <folder> <shipped files>...)
file(WRITE ${QVR_SHIPPED_DIR}/INSTALLED
    "The program only reads this folder; each account keeps its files under ~/.local/share.\n")

function(qvr_install_program target folder)
    install(TARGETS ${target} RUNTIME DESTINATION lib/${folder})
    list(TRANSFORM ARGN PREPEND ${QVR_SHIPPED_DIR}/)
    install(FILES ${ARGN} ${QVR_SHIPPED_DIR}/INSTALLED DESTINATION lib/${folder})
    # A link: the program finds its folder through the link, where its executable lies. Made in
    # the build folder and installed as a file, so the install manifest and the package list it.
    set(link ${CMAKE_BINARY_DIR}/starters/${target})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/starters)
    file(CREATE_LINK ../lib/${folder}/${target} ${link} SYMBOLIC)
    install(FILES ${link} DESTINATION bin)
endfunction()

qvr_install_program(QVR-PC qvr-pc Master.dat Comment.dat)
qvr_install_program(QVR-PCQZ qvr-pcqz Mastqz.dat Alarm.wav)
