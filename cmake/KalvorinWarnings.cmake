# One warning policy for every target of the project.
function(kalvorin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KALVORIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
