# Compiles ink stories to ink JSON at build time with the pinned inkjs compiler
# (package-lock.json; scripts/setup installs it). A story that does not compile
# fails the build with the compiler's message.
#
#   pandal_compile_stories(TARGET name OUTPUT_DIR dir SOURCES a.ink b.ink ... [ALL])
#
# Each a.ink becomes dir/a.json. INCLUDEd files are tracked through a depfile.
# The target `stories` compiles content/stories/*.ink into the build tree, where
# the game loads them; pieces that are only INCLUDEd belong in a subfolder there.

find_program(PANDAL_NODE NAMES node nodejs DOC "node, to run the ink compiler")
set(PANDAL_INK_COMPILE ${CMAKE_SOURCE_DIR}/tools/ink-compile.js)
set(PANDAL_INK_COMPILER_PACKAGE ${CMAKE_SOURCE_DIR}/node_modules/inkjs/package.json)

function(pandal_compile_stories)
  cmake_parse_arguments(PARSE_ARGV 0 arg "ALL" "TARGET;OUTPUT_DIR" "SOURCES")
  if(NOT arg_TARGET OR NOT arg_OUTPUT_DIR)
    message(FATAL_ERROR "pandal_compile_stories: TARGET and OUTPUT_DIR are required")
  endif()
  set(all_flag "")
  if(arg_ALL)
    set(all_flag ALL)
  endif()
  if(NOT arg_SOURCES)
    add_custom_target(${arg_TARGET} ${all_flag})
    return()
  endif()
  if(NOT PANDAL_NODE OR NOT EXISTS ${PANDAL_INK_COMPILER_PACKAGE})
    message(FATAL_ERROR "pandal_compile_stories(${arg_TARGET}): the ink compiler needs node and "
      "node_modules/inkjs; run scripts/setup (npm ci) first")
  endif()

  set(outputs "")
  set(seen_names "")
  foreach(source ${arg_SOURCES})
    get_filename_component(source_path ${source} ABSOLUTE)
    get_filename_component(name ${source} NAME_WE)
    if(name IN_LIST seen_names)
      message(FATAL_ERROR "pandal_compile_stories(${arg_TARGET}): two stories named '${name}' "
        "would both write ${arg_OUTPUT_DIR}/${name}.json")
    endif()
    list(APPEND seen_names ${name})
    set(output ${arg_OUTPUT_DIR}/${name}.json)
    set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}.deps/${name}.d)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${PANDAL_NODE} ${PANDAL_INK_COMPILE} ${source_path} ${output} ${depfile}
      DEPENDS ${source_path} ${PANDAL_INK_COMPILE} ${PANDAL_INK_COMPILER_PACKAGE}
      DEPFILE ${depfile}
      COMMENT "Compiling story ${name}.ink"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${arg_TARGET} ${all_flag} DEPENDS ${outputs})
endfunction()

file(GLOB pandal_story_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/stories/*.ink)
pandal_compile_stories(TARGET stories ALL
  OUTPUT_DIR ${CMAKE_BINARY_DIR}/content/stories
  SOURCES ${pandal_story_sources})
