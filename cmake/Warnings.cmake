# One place for the warning flags every target of ours gets.
function(pandal_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(PANDAL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
