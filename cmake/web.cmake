# The browser build (emscripten): the libraries come from the prefix tools/web/build-libs.sh
# fills (given as CMAKE_FIND_ROOT_PATH by tools/web.sh), nlohmann/json from the system's
# headers. Included in place of the native find_package calls.
set(MF_WEB_LIBS "" CACHE PATH "The prefix the libraries were built into (tools/web.sh names it)")
find_package(box2d REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
# Its config asks for libpng whenever PNG is on, though stb reads and its own encoder
# writes PNG in this build (tools/web/build-libs.sh): an empty stand-in answers.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED)
# Built static only: their configs name only the -static targets.
foreach(lib SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# Header only. A directory holding nothing but a link to them, so the system's other
# headers never mix with emscripten's.
set(mf_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${mf_web_include})
if(NOT EXISTS ${mf_web_include}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${mf_web_include}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${mf_web_include})

# No threads in the page: the store writes and the drawing runs on the game's thread.
add_library(Threads::Threads INTERFACE IMPORTED)

set(MF_BENCH OFF)
set(MF_FUZZ OFF)

# Catching exceptions costs every call that might unwind (emscripten routes it through
# JavaScript), so only the saved record's reader, which catches the JSON parser's, is
# built for it (web/CMakeLists.txt); the link takes the runtime that can catch.
add_link_options(-fexceptions)

# CMake knows no whole-archive link for this platform; wasm-ld takes the usual flags.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE
      "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()

add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat.h>")
