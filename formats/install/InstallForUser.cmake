# Copies the three formats into the folders of the user who builds, where hosts and the desktop look:
#   cmake -DVST3=<bundle> -DLV2=<bundle> -DAPP=<executable> -DDESKTOP_TEMPLATE=<file> -P InstallForUser.cmake
# A copy already there is replaced whole, so no file of an older build stays behind.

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

set(desktop "${home}/.local/share/applications/tessival-nimbet.desktop")
configure_file("${DESKTOP_TEMPLATE}" "${desktop}" @ONLY)
message(STATUS "Installed its menu entry: ${desktop}")
