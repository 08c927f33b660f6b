# One place for the warning flags every target of ours gets.
function(pandal_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports string concatenation at -O2 as overlapping memcpy (a known false positive).
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(PANDAL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
