# Corrects the Turtle files that JUCE 7.0.5's LV2 helper writes into the bundle, in place:
#   cmake -DBUNDLE=<path of the .lv2 folder> -DURI=<plug-in URI> -DFACTS=<file> -P TidyTurtle.cmake
# where FACTS is what nimbet-lv2-facts wrote from the effect's parameter table: the integer parameters
# and each parameter's unit.
#
# - Scale points. The helper writes each step of a list or switch as its normalised value (0, 1/3,
#   2/3, 1) while the parameter's range and every value a host sends are plain (0..3). A host that
#   offers the list would then send "Sloped" as 1, which the plug-in reads as "Snappy". Step k of a
#   list or switch is the plain value k, as their ranges run from 0 to the number of steps minus
#   one; a scale point on any other range stops the build, as it would need more than this.
# - Value types. The helper declares every parameter a float (rdfs:range atom:Float). A switch is a
#   boolean (atom:Bool), which is how a host learns that a parameter is a toggle, and a list or an
#   integer parameter is an integer (atom:Int), so hosts step through whole values; lists keep their
#   scale points and lv2:enumeration. The plug-in reads any numeric atom a host sends, and a host
#   that takes only floats back from the plug-in (Ardour) still understands what it announces.
# - Plug-in class. The helper says only lv2:Plugin, which hosts' browsers file under nothing in
#   particular; the grains replay delayed audio, so it is also a delay (lv2:DelayPlugin).
# - Units. The helper writes none; each parameter with a unit in the editor gets the LV2 unit that
#   says the same, so that hosts show "ms", "%", "dB" and "st" beside the value. Grains per second
#   has no LV2 unit of its own (Hz would read as a frequency) and is described in place.
# - The maker's homepage and mail address are written as empty links (<>) when the build names
#   none; they would point hosts at the Turtle file itself, so they are left out.
# - The UI's lists name ui:noUserResize as extension data and opts:interface as a feature; neither is
#   one (opts:interface stays where it belongs, in the extension data).
# - The factory presets store the program index under <URI:Program>, which nothing defined.
#
# lv2_validate accepts the result but for two kinds of statement that are kept on purpose: the
# lv2:portProperty of the parameters (the LV2 core defines it for ports only, but hosts, JUCE's
# among them, read lists and switches from it), and the plug-in's doap:maintainer and doap:release
# (doap defines them for a doap:Project; declaring the plug-in one would make hosts file it under
# that class instead of as a plug-in).

cmake_policy(SET CMP0054 NEW)

# integers: the integer parameters that are not lists; units: each parameter ID with the unit it is
# shown in.
include("${FACTS}")
set(per_second_unit "[\n\t\ta units:Unit ;\n\t\trdfs:label \"grains per second\" ;\n\t\tunits:symbol \"/s\" ;\n\t\tunits:render \"%f /s\"\n\t]")

function(set_value_type block out)
    set(result "${block}")
    if(block MATCHES "^plug:([A-Za-z]+)\n\ta lv2:Parameter ;\n")
        set(id "${CMAKE_MATCH_1}")
        set(type "")
        if(block MATCHES "lv2:toggled")
            set(type "atom:Bool")
        elseif(block MATCHES "lv2:scalePoint")
            set(type "atom:Int")
        else()
            list(FIND integers "${id}" at)
            if(NOT at EQUAL -1)
                set(type "atom:Int")
            endif()
        endif()
        if(NOT type STREQUAL "")
            string(REPLACE "\trdfs:range atom:Float ;\n" "\trdfs:range ${type} ;\n" result "${block}")
        endif()
    endif()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(add_unit block out)
    set(result "${block}")
    if(block MATCHES "^plug:([A-Za-z]+)\n\ta lv2:Parameter ;\n")
        list(FIND units "${CMAKE_MATCH_1}" at)
        if(NOT at EQUAL -1)
            math(EXPR at "${at} + 1")
            list(GET units ${at} unit)
            if(unit STREQUAL "perSecond")
                set(unit "${per_second_unit}")
            endif()
            string(REPLACE "\ta lv2:Parameter ;\n" "\ta lv2:Parameter ;\n\tunits:unit ${unit} ;\n" result "${block}")
        endif()
    endif()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Parameters are written one block per parameter, blocks separated by an empty line. Turtle is full
# of semicolons, so the text is walked with string(FIND) rather than split into a CMake list.
function(rewrite_block block out)
    if(NOT block MATCHES "lv2:scalePoint")
        set(${out} "${block}" PARENT_SCOPE)
        return()
    endif()

    string(REGEX MATCH "lv2:minimum ([-0-9.e]+)" unused "${block}")
    set(minimum "${CMAKE_MATCH_1}")
    string(REGEX MATCH "lv2:maximum ([-0-9.e]+)" unused "${block}")
    set(maximum "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "rdf:value [-0-9.e]+" values "${block}")
    list(LENGTH values count)
    math(EXPR last "${count} - 1")

    if(NOT minimum STREQUAL "0" OR NOT maximum STREQUAL "${last}")
        string(REGEX MATCH "^[^\n]*" name "${block}")
        message(FATAL_ERROR "${BUNDLE}/dsp.ttl: ${name} has ${count} scale points on the range "
                            "${minimum}..${maximum}; only lists and switches from 0 are rewritten")
    endif()

    # The values appear in step order; each is replaced where it first occurs in what is left.
    set(rest "${block}")
    set(result "")
    set(step 0)
    foreach(value IN LISTS values)
        string(FIND "${rest}" "${value}" at)
        string(SUBSTRING "${rest}" 0 ${at} before)
        string(LENGTH "${value}" length)
        math(EXPR after "${at} + ${length}")
        string(SUBSTRING "${rest}" ${after} -1 rest)
        string(APPEND result "${before}rdf:value ${step}")
        math(EXPR step "${step} + 1")
    endforeach()

    set(${out} "${result}${rest}" PARENT_SCOPE)
endfunction()

file(READ "${BUNDLE}/dsp.ttl" turtle)

set(rest "${turtle}")
set(rewritten "")

while(NOT rest STREQUAL "")
    string(FIND "${rest}" "\n\n" end)

    if(end EQUAL -1)
        set(block "${rest}")
        set(rest "")
        set(separator "")
    else()
        string(SUBSTRING "${rest}" 0 ${end} block)
        math(EXPR next "${end} + 2")
        string(SUBSTRING "${rest}" ${next} -1 rest)
        set(separator "\n\n")
    endif()

    rewrite_block("${block}" block)
    set_value_type("${block}" block)
    add_unit("${block}" block)
    string(APPEND rewritten "${block}${separator}")
endwhile()

string(REPLACE "\ta lv2:Plugin ;\n\tdoap:name" "\ta lv2:Plugin , lv2:DelayPlugin ;\n\tdoap:name" rewritten "${rewritten}")
string(REPLACE "\t\tfoaf:homepage <> ;\n" "" rewritten "${rewritten}")
string(REPLACE "\t\tfoaf:mbox <> ;\n" "" rewritten "${rewritten}")
file(WRITE "${BUNDLE}/dsp.ttl" "${rewritten}")

file(READ "${BUNDLE}/ui.ttl" ui)
string(REPLACE "\t\tui:noUserResize ,\n" "" ui "${ui}")
string(REPLACE "\t\topts:interface ,\n\t\topts:options ;" "\t\topts:options ;" ui "${ui}")
file(WRITE "${BUNDLE}/ui.ttl" "${ui}")

file(READ "${BUNDLE}/manifest.ttl" manifest)
string(CONCAT program_property
    "<${URI}:Program>\n\ta rdf:Property ;\n\trdfs:label \"program\" ;\n"
    "\trdfs:comment \"Index of the factory program a preset loads.\" ;\n\trdfs:range xsd:int .\n")
if(NOT manifest MATCHES "a rdf:Property")
    string(REPLACE "@prefix xsd:" "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n@prefix xsd:"
        manifest "${manifest}")
    string(APPEND manifest "${program_property}")
endif()
file(WRITE "${BUNDLE}/manifest.ttl" "${manifest}")
