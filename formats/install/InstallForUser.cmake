# Copies the three formats into the folders of the user who builds, where hosts and the desktop look:
#   cmake -DVST3=<bundle> -DLV2=<bundle> -DAPP=<executable> -DDESKTOP_TEMPLATE=<file> -DICON_FOLDER=<folder>
#         -P InstallForUser.cmake
# A copy already there is replaced whole, so no file of an older build stays behind.

cmake_policy(SET CMP0057 NEW) # if(IN_LIST)

set(home "$ENV{HOME}")

if(home STREQUAL "")
    message(FATAL_ERROR "HOME is not set; nowhere to install")
endif()

function(install_bundle bundle folder what)
    get_filename_component(name "${bundle}" NAME)
    file(REMOVE_RECURSE "${folder}/${name}")
    file(MAKE_DIRECTORY "${folder}")
    file(COPY "${bundle}" DESTINATION "${folder}")
    message(STATUS "Installed the ${what}: ${folder}/${name}")
endfunction()

install_bundle("${VST3}" "${home}/.vst3" "VST3 plug-in")
install_bundle("${LV2}" "${home}/.lv2" "LV2 plug-in")

# A command name without spaces or capitals, as Linux programs are named; the window and the menu
# entry still say "Tessival Nimbet".
set(APP_PATH "${home}/.local/bin/tessival-nimbet")
file(MAKE_DIRECTORY "${home}/.local/bin")
file(COPY_FILE "${APP}" "${APP_PATH}")
message(STATUS "Installed the standalone app: ${APP_PATH}")

# The icon goes into the user's icon theme, where the menu entry's Icon= name finds it: the SVG for
# any size and the rendered PNGs for desktops that prefer them.
set(icons "${home}/.local/share/icons/hicolor")
file(MAKE_DIRECTORY "${icons}/scalable/apps")
file(COPY_FILE "${ICON_FOLDER}/tessival-nimbet.svg" "${icons}/scalable/apps/tessival-nimbet.svg")
foreach(size 16 32 48 64 128 256)
    file(MAKE_DIRECTORY "${icons}/${size}x${size}/apps")
    file(COPY_FILE "${ICON_FOLDER}/tessival-nimbet-${size}.png" "${icons}/${size}x${size}/apps/tessival-nimbet.png")
endforeach()
message(STATUS "Installed its icon: ${icons}/scalable/apps/tessival-nimbet.svg and PNGs beside it")

set(APP_EXEC "\"${APP_PATH}\"")
set(desktop "${home}/.local/share/applications/tessival-nimbet.desktop")
configure_file("${DESKTOP_TEMPLATE}" "${desktop}" @ONLY)
message(STATUS "Installed its menu entry: ${desktop}")

# The menu entry names the app by its full path, but typing its name in a terminal needs the folder
# on PATH, which not every distribution puts there.
string(REPLACE ":" ";" path_folders "$ENV{PATH}")
list(TRANSFORM path_folders REPLACE "/+$" "")
if(NOT "${home}/.local/bin" IN_LIST path_folders)
    message(STATUS "Note: ${home}/.local/bin is not on your PATH, so the command tessival-nimbet is not "
                   "found by name. Add it for new terminals with\n"
                   "    echo 'export PATH=\"$HOME/.local/bin:$PATH\"' >> ~/.profile\n"
                   "  and log in again (or run that export in this terminal).")
endif()
