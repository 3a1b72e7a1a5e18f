# JUCE's VST3 client, built from Debian's JUCE with one small patch kept here.
#
# The wrapper reads a trailer of its own ("JUCEPrivateData") at the end of every component state and
# trusted the length stored in it: a damaged project made it read far outside the state and take the
# host down, before the plug-in's own loader saw a byte. juce-vst3-state-trailer.patch treats a
# trailer that does not fit as absent and reads the wrapper's private data only in the forms it
# writes. The patch is applied at configure time to a copy of that one file in the build folder; the
# client's other files are Debian's, used where they are, so Debian's JUCE stays the only JUCE. When
# the patch no longer applies to the JUCE found, configuring stops and names the file.
#
# Every target that links juce::juce_audio_plugin_client_VST3 (the VST3 module, the VST3 fuzz
# target) compiles the patched client.

set(debian_client "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(debian_wrapper "${debian_client}/VST3/juce_VST3_Wrapper.cpp")
set(debian_entry "${debian_client}/juce_audio_plugin_client_VST3.cpp")
set(wrapper_patch "${CMAKE_CURRENT_LIST_DIR}/juce-vst3-state-trailer.patch")
set(patched_client "${CMAKE_BINARY_DIR}/patched-juce/juce_audio_plugin_client")

find_program(NIMBET_PATCH patch REQUIRED)

file(MAKE_DIRECTORY "${patched_client}/VST3")
set(patched_wrapper_draft "${patched_client}/VST3/juce_VST3_Wrapper.cpp.draft")

# --binary: the wrapper has CRLF line ends, and so have the patch's lines.
execute_process(
    COMMAND "${NIMBET_PATCH}" --batch --forward --fuzz=0 --binary --reject-file=- --silent
        --output=${patched_wrapper_draft} ${debian_wrapper} ${wrapper_patch}
    RESULT_VARIABLE patch_result
    OUTPUT_VARIABLE patch_output
    ERROR_VARIABLE patch_output)

if(NOT patch_result EQUAL 0)
    message(FATAL_ERROR
        "${wrapper_patch} no longer applies to ${debian_wrapper}. The JUCE found is not the one the "
        "patch was made for: check whether this JUCE still trusts the length of its state trailer "
        "and renew or drop the patch.\n${patch_output}")
endif()

# Copied only when the result changed, so that configuring again does not rebuild the module.
file(COPY_FILE "${patched_wrapper_draft}" "${patched_client}/VST3/juce_VST3_Wrapper.cpp" ONLY_IF_DIFFERENT)
file(REMOVE "${patched_wrapper_draft}")
file(COPY_FILE "${debian_entry}" "${patched_client}/juce_audio_plugin_client_VST3.cpp" ONLY_IF_DIFFERENT)

# The wrapper includes its neighbours in the client module by relative paths.
if(NOT EXISTS "${patched_client}/utility")
    file(CREATE_LINK "${debian_client}/utility" "${patched_client}/utility" SYMBOLIC)
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${debian_wrapper}" "${wrapper_patch}")

# JUCE's client target carries the module's entry file as an interface source: swap it for the copy.
get_target_property(client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FIND client_sources "${debian_entry}" entry_index)

if(entry_index EQUAL -1)
    message(FATAL_ERROR "JUCE's VST3 client target no longer lists ${debian_entry}; "
        "formats/vst3/PatchedVst3Client.cmake needs a look. Its sources: ${client_sources}")
endif()

list(REMOVE_AT client_sources ${entry_index})
list(INSERT client_sources ${entry_index} "${patched_client}/juce_audio_plugin_client_VST3.cpp")
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${client_sources})
