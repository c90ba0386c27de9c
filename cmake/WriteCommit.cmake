# Writes OUTPUT, a header defining GRIMHALDE_COMMIT as the checkout's short commit ("" outside
# git), only when it changes, so a build with nothing new compiles nothing.
# Run as: cmake -DSOURCE_DIR=... -DOUTPUT=... -P WriteCommit.cmake
set(_commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
                  WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE _commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _result ERROR_QUIET)
  if(NOT _result EQUAL 0)
    set(_commit "")
  endif()
  if(_commit)
    execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
                    WORKING_DIRECTORY ${SOURCE_DIR}
                    OUTPUT_VARIABLE _changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(_changes)
      string(APPEND _commit "+changes")
    endif()
  endif()
endif()
set(_text "#pragma once\n#define GRIMHALDE_COMMIT \"${_commit}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} _old)
endif()
if(NOT "${_old}" STREQUAL "${_text}")
  file(WRITE ${OUTPUT} "${_text}")
endif()
