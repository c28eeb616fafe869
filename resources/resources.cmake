# The program's own resources, built into quorvel_core.
# The sizes in which the icon is drawn, one a line in resources/icons/sizes: scripts/render-icons
# draws a PNG in each from resources/icons/*.svg, the build carries them all, and the install lays
# them out in the icon theme.
set(quorvel_icon_size_file ${CMAKE_CURRENT_LIST_DIR}/icons/sizes)
file(STRINGS ${quorvel_icon_size_file} QUORVEL_ICON_SIZES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quorvel_icon_size_file})
set(quorvel_icon_files)
foreach(size IN LISTS QUORVEL_ICON_SIZES)
    list(APPEND quorvel_icon_files ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}/quorvel.png)
endforeach()

qt_add_resources(quorvel_core quorvel_resources
    PREFIX "/"
    BASE ${CMAKE_CURRENT_LIST_DIR}
    FILES
        ${CMAKE_CURRENT_LIST_DIR}/help/helptext.txt
        ${quorvel_icon_files})

# The windows' icon is made of these PNGs, so that no SVG image plugin is needed to show it; the
# set-up that makes it (app/startup.cpp) is given the sizes and opens each picture by its name.
list(JOIN QUORVEL_ICON_SIZES "," quorvel_icon_size_list)
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/app/startup.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS QUORVEL_ICON_SIZES=${quorvel_icon_size_list})
