# The web build (Emscripten). Header-only libraries come from the Debian
# packages, but /usr/include itself must stay out of the search path: its C
# library headers are not Emscripten's. Each library's folder is linked into
# a folder of its own, and nlohmann_json gets a small package file pointing
# there, so find_package() works unchanged.
set(pandal_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${pandal_host_headers})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${pandal_host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${pandal_host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${pandal_host_headers})

set(pandal_json_package ${CMAKE_BINARY_DIR}/host-packages/nlohmann_json)
file(WRITE ${pandal_json_package}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${pandal_host_headers})\n"
  "endif()\n")
file(WRITE ${pandal_json_package}/nlohmann_jsonConfigVersion.cmake
  "set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(nlohmann_json_DIR ${pandal_json_package} CACHE PATH "nlohmann_json for the web build" FORCE)

# The engine and game libraries are linked whole (their types register
# themselves from static initialisers); wasm-ld understands the usual flags,
# but CMake does not know that for this platform.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()

# emcc's JavaScript passes at link time run under node and need Debian's acorn
# from /usr/share/nodejs. The configure step records where node finds it, so a
# plain `cmake --build` of this folder links without NODE_PATH set by hand.
set(PANDAL_EMCC_NODE_PATH "$ENV{NODE_PATH}" CACHE STRING "NODE_PATH for emcc's node passes at link time")
if(NOT PANDAL_EMCC_NODE_PATH AND EXISTS /usr/share/nodejs/acorn)
  set_property(CACHE PANDAL_EMCC_NODE_PATH PROPERTY VALUE /usr/share/nodejs)
endif()
if(PANDAL_EMCC_NODE_PATH)
  foreach(lang C CXX)
    set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${PANDAL_EMCC_NODE_PATH})
  endforeach()
endif()

# The story runtime and its callers handle faults with exceptions; Emscripten
# would otherwise throw them past every catch. WebAssembly's own exceptions,
# not the JavaScript emulation: that sends every call that may throw out
# through JavaScript and back, which cost the frame more than its work and
# made the start slower and the download larger. Compile and link flag alike.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
