# The plug-in's code in layers, each a library of its own that names the layers it builds on: the
# toolkit, the framework's processor and editor parts, the layout-driven editor, the effect's DSP and
# the effect. The plug-in's JUCE target (TessivalNimbet) takes all their objects.
#
# A layer's sources see only its own folders and those of the layers it links: each layer has a view
# of the source tree (links to its folders under the build folder) as its include path, and passes it
# on to the layers above. An include that reaches up a layer names a file the compiler cannot find,
# and the build fails there.

set(NIMBET_LAYER_VIEWS ${CMAKE_BINARY_DIR}/layer-views)

# What a layer that uses JUCE compiles against: the plug-in target's JUCE headers (as system headers,
# so their own warnings stay quiet), definitions and flags. Only headers and settings: JUCE's code is
# compiled once, into the plug-in target.
add_library(nimbet_juce INTERFACE)
target_include_directories(nimbet_juce SYSTEM INTERFACE $<TARGET_PROPERTY:TessivalNimbet,INCLUDE_DIRECTORIES>)
target_compile_definitions(nimbet_juce INTERFACE $<TARGET_PROPERTY:TessivalNimbet,COMPILE_DEFINITIONS>)
target_link_libraries(nimbet_juce INTERFACE juce::juce_recommended_config_flags)

# nimbet_layer(<target> FOLDERS <folder>... SOURCES <source>... [LINKS <layer>...] [JUCE])
#   FOLDERS  the folders (relative to the project) whose headers this layer offers, as "toolkit" or
#            "framework/processor"; its sources include them by those paths
#   LINKS    the layers (and other libraries) it builds on
#   JUCE     it uses JUCE (and takes JUCE's precompiled headers)
function(nimbet_layer target)
    cmake_parse_arguments(layer "JUCE" "" "FOLDERS;SOURCES;LINKS" ${ARGN})

    add_library(${target} OBJECT ${layer_SOURCES})
    # As JUCE compiles the plug-in target: position-independent for the modules, and nothing exported
    # but the modules' entry points. A symbol a module exported would be shared with every other module
    # of the same code in the host's process (the VST3 and the LV2 side by side), which then use each
    # other's copies of a function or a constant.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)

    set(view ${NIMBET_LAYER_VIEWS}/${target})
    foreach(folder IN LISTS layer_FOLDERS)
        get_filename_component(parent "${view}/${folder}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        if(NOT EXISTS "${view}/${folder}")
            file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${view}/${folder}" SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${view})

    target_link_libraries(${target} PUBLIC ${layer_LINKS})
    target_compile_options(${target} PRIVATE ${NIMBET_WARNING_FLAGS})

    if(layer_JUCE)
        target_link_libraries(${target} PUBLIC nimbet_juce)
        nimbet_precompile_juce(${target})
        nimbet_batch_sources(${target})
    endif()

    # The plug-in target takes the objects (linking an object library would also hand it the layer's
    # usage requirements, and through them its own settings back to the layers).
    target_sources(TessivalNimbet PRIVATE $<TARGET_OBJECTS:${target}>)
endfunction()
