# Unity builds: the libraries and programs of engine/, game/, toolkit/ and app/ compile their
# sources in batches, each batch one compilation, so the headers they share are parsed and their
# inline code generated once per batch instead of once per file.
option(GRIMHALDE_UNITY_BUILD "Compile the libraries' sources in batches" ON)
set(GRIMHALDE_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build")

function(grimhalde_unity_build directory)
  if(NOT GRIMHALDE_UNITY_BUILD)
    return()
  endif()
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                                 UNITY_BUILD_BATCH_SIZE ${GRIMHALDE_UNITY_BATCH})
      # A batch includes its sources like headers, where a class built on one of the file's
      # own (anonymous-namespace) classes would otherwise be reported. GCC's warning only: Clang
      # (the phone's compiler) has no such warning and refuses an unknown one.
      target_compile_options(
        ${target} PRIVATE $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
    endif()
  endforeach()
  get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    grimhalde_unity_build(${child})
  endforeach()
endfunction()
