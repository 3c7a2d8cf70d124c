# One warning policy for every target of the project.
function(kalvorin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KALVORIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# GCC 12 at -O3 reports -Wrestrict and -Wmaybe-uninitialized inside the inlined copy of
# std::string when a short literal is prepended to or assigned into a string: false
# positives of that compiler (the ranges it names cannot occur, the string is
# initialised). They are silenced only in the files where a Release build shows them, so
# every other warning there still stops a build with warnings as errors.
function(kalvorin_gcc12_string_false_positive)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_property(SOURCE ${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict -Wno-maybe-uninitialized)
  endif()
endfunction()
