# The program's own resources, built into quorvel_core.
# The icon's PNG sizes (scripts/render-icons draws them from resources/icons/*.svg). The windows'
# icon is made of these, so that no SVG image plugin is needed to show it.
set(QUORVEL_ICON_SIZES 16 22 24 32 48 64 128 256)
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
