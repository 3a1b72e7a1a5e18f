# Runs nimbet-screenshots into a fresh folder and checks that every picture is a PNG of its size.
#   cmake -DTOOL=<nimbet-screenshots> -DFOLDER=<folder> -P SmokeTest.cmake

if(NOT DEFINED ENV{DISPLAY} OR "$ENV{DISPLAY}" STREQUAL "")
    message("no display: the preset menu is a real window; run under xvfb-run with a window manager")
    return()
endif()

file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND "${TOOL}" "${FOLDER}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "nimbet-screenshots failed (${result}):\n${out}${err}")
endif()

# Width and height from the PNG header: 8 signature bytes, then the IHDR chunk's length and type.
function(png_size file out_width out_height)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "missing ${file}")
    endif()
    file(READ "${file}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 24 8 chunk)
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
        message(FATAL_ERROR "${file} is not a PNG")
    endif()
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    set(${out_width} ${width} PARENT_SCOPE)
    set(${out_height} ${height} PARENT_SCOPE)
endfunction()

function(expect_size name width height)
    png_size("${FOLDER}/${name}" w h)
    if(NOT w EQUAL width OR NOT h EQUAL height)
        message(FATAL_ERROR "${name} is ${w} x ${h}, expected ${width} x ${height}")
    endif()
endfunction()

foreach(name editor-idle editor-grains value-entry)
    expect_size(${name}.png 688 472)
    expect_size(${name}@2x.png 1376 944)
endforeach()
expect_size(save-dialog-small.png 413 283)
expect_size(save-dialog-small@2x.png 826 566)

# These take their size from the grid or from where the menu opened; the 2x one is twice the 1x.
foreach(name generic-editor preset-menu knob-menu)
    png_size("${FOLDER}/${name}.png" w h)
    math(EXPR w2 "${w} * 2")
    math(EXPR h2 "${h} * 2")
    expect_size(${name}@2x.png ${w2} ${h2})
endforeach()

file(REMOVE_RECURSE "${FOLDER}")
