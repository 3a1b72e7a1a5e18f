# The LV2 bundle and the standalone app beside the VST3: JUCE's wrappers around the same plug-in
# library, what those wrappers need from this project, and the step that copies all three formats
# into the user's folders. Included by the root CMakeLists.txt, as a post-build step can only be
# added in the directory that made the target.

# --- LV2 ----------------------------------------------------------------------------------------

# Debian's JUCE names the plug-in after the product wherever LV2URI is not yet defined when its
# settings are checked, which would make "Tessival Nimbet" (with its space) the URI; defined on the
# library, every target that carries the plug-in has the real one.
target_compile_definitions(TessivalNimbet PUBLIC "JucePlugin_LV2URI=\"${NIMBET_LV2_URI}\"")

# "Tessival Nimbet.so", named like the binary in the VST3 bundle.
set_target_properties(TessivalNimbet_LV2 PROPERTIES PREFIX "")

get_target_property(NIMBET_LV2_ARTEFACT TessivalNimbet_LV2 JUCE_PLUGIN_ARTEFACT_FILE)
get_target_property(NIMBET_VST3_ARTEFACT TessivalNimbet_VST3 JUCE_PLUGIN_ARTEFACT_FILE)

# Which parameters are whole numbers and what unit each value is in, from the effect's parameter table
# (a small program that reads it, run where the build runs; a cross build runs it in its emulator).
add_executable(nimbet-lv2-facts ${CMAKE_CURRENT_LIST_DIR}/lv2/ParameterFacts.cpp)
target_include_directories(nimbet-lv2-facts PRIVATE ${PROJECT_SOURCE_DIR})
nimbet_warnings(nimbet-lv2-facts ${CMAKE_CURRENT_LIST_DIR}/lv2/ParameterFacts.cpp)
set(NIMBET_LV2_FACTS ${CMAKE_CURRENT_BINARY_DIR}/lv2-parameter-facts.cmake)
add_custom_command(OUTPUT ${NIMBET_LV2_FACTS}
    COMMAND nimbet-lv2-facts ${NIMBET_LV2_FACTS}
    DEPENDS nimbet-lv2-facts
    VERBATIM)
add_custom_target(nimbet-lv2-parameter-facts DEPENDS ${NIMBET_LV2_FACTS})
add_dependencies(TessivalNimbet_LV2 nimbet-lv2-parameter-facts)

# Runs after JUCE's step that writes the bundle's Turtle files from the freshly built binary.
add_custom_command(TARGET TessivalNimbet_LV2 POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DBUNDLE=${NIMBET_LV2_ARTEFACT} -DURI=${NIMBET_LV2_URI} -DFACTS=${NIMBET_LV2_FACTS}
        -P ${CMAKE_CURRENT_LIST_DIR}/lv2/TidyTurtle.cmake
    VERBATIM)

# --- Standalone app -----------------------------------------------------------------------------

set(standalone_sources
    ${CMAKE_CURRENT_LIST_DIR}/standalone/QuitSignal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/standalone/StandaloneApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/standalone/StandaloneSettings.cpp)

nimbet_sources(TessivalNimbet_Standalone ${standalone_sources})
target_include_directories(TessivalNimbet_Standalone PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(TessivalNimbet_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)

# The window's icon; the plug-in formats have none, so it is compiled into the app alone.
juce_add_binary_data(NimbetAppIcon
    HEADER_NAME AppIconData.h
    NAMESPACE AppIconData
    SOURCES ${PROJECT_SOURCE_DIR}/resources/icon/tessival-nimbet-256.png)
target_link_libraries(TessivalNimbet_Standalone PRIVATE NimbetAppIcon)

get_target_property(NIMBET_APP_ARTEFACT TessivalNimbet_Standalone JUCE_PLUGIN_ARTEFACT_FILE)

# --- Copying into the user's folders ------------------------------------------------------------

# The README's first command builds this target; NIMBET_INSTALL_FOR_USER (or its old name) makes it
# part of every build.
if(NIMBET_INSTALL_FOR_USER OR NIMBET_INSTALL_TO_USER_VST3)
    set(install_for_user_in_all ALL)
endif()

add_custom_target(nimbet-install-for-user ${install_for_user_in_all}
    COMMAND ${CMAKE_COMMAND}
        -DVST3=${NIMBET_VST3_ARTEFACT} -DLV2=${NIMBET_LV2_ARTEFACT} -DAPP=${NIMBET_APP_ARTEFACT}
        -DDESKTOP_TEMPLATE=${CMAKE_CURRENT_LIST_DIR}/install/tessival-nimbet.desktop.in
        -DICON_FOLDER=${PROJECT_SOURCE_DIR}/resources/icon
        -P ${CMAKE_CURRENT_LIST_DIR}/install/InstallForUser.cmake
    VERBATIM)
add_dependencies(nimbet-install-for-user TessivalNimbet_VST3 TessivalNimbet_LV2 TessivalNimbet_Standalone)

# --- Debian package -----------------------------------------------------------------------------

include(${CMAKE_CURRENT_LIST_DIR}/package/Package.cmake)
