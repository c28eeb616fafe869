# The program's own resources, built into quorvel_core.
qt_add_resources(quorvel_core quorvel_resources
    PREFIX "/"
    BASE ${CMAKE_CURRENT_LIST_DIR}
    FILES
        ${CMAKE_CURRENT_LIST_DIR}/help/helptext.txt)
