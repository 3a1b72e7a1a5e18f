# Every picture the README shows must exist in the project.
#   cmake -DREADME=<README.md> -P ReadmeImages.cmake

file(READ "${README}" text)
get_filename_component(folder "${README}" DIRECTORY)

string(REGEX MATCHALL "!\\[[^]]*\\]\\([^)]+\\)" images "${text}")
if(NOT images)
    message(FATAL_ERROR "the README shows no picture")
endif()

foreach(image IN LISTS images)
    string(REGEX REPLACE "^!\\[[^]]*\\]\\(([^) ]+).*$" "\\1" path "${image}")
    if(path MATCHES "^[a-z]+://")
        message(FATAL_ERROR "${path}: pictures live in the project, not on the web")
    endif()
    if(NOT EXISTS "${folder}/${path}")
        message(FATAL_ERROR "${path} does not exist")
    endif()
endforeach()
