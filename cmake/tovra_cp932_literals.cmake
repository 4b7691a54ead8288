# The game's and the framework's texts are code page 932 in memory, as the
# card database's are, while their sources stay UTF-8. gcc re-encodes the
# literals itself (-fexec-charset=CP932); for a compiler without that option
# (clang, Emscripten's clang) each source and header is compiled from a copy
# in the build folder whose literals tools/cp932_literals.py has written as
# code page 932 byte escapes, with the library's own table.
#
#   tovra_cp932_literals(TARGET)
#
# TOVRA_CP932_LITERALS=convert takes the copies with gcc too (to compare the
# two ways); the default, auto, takes the compiler's option where it has one.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TOVRA_CP932_LITERALS auto CACHE STRING "Code page 932 literals by the compiler's option (auto) or by converted copies (convert)")
set_property(CACHE TOVRA_CP932_LITERALS PROPERTY STRINGS auto convert)
set(TOVRA_CP932_FLAGS -finput-charset=UTF-8 -fexec-charset=CP932)
check_cxx_compiler_flag("${TOVRA_CP932_FLAGS}" TOVRA_COMPILER_HAS_EXEC_CHARSET_CP932)
if(TOVRA_CP932_LITERALS STREQUAL "auto" AND TOVRA_COMPILER_HAS_EXEC_CHARSET_CP932)
  set(TOVRA_CP932_BY_COPIES OFF)
else()
  set(TOVRA_CP932_BY_COPIES ON)
endif()
set(TOVRA_CP932_COPIES_DIR ${PROJECT_BINARY_DIR}/cp932_literals)
set(TOVRA_CP932_TOOL ${PROJECT_SOURCE_DIR}/tools/cp932_literals.py)
set(TOVRA_CP932_TABLE ${PROJECT_SOURCE_DIR}/media/text/cp932_table.inc)

# The copy of SOURCE (a file of this tree), made at build time; its path in
# OUTPUT_VARIABLE.
function(tovra_cp932_copy source output_variable)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
  set(copy ${TOVRA_CP932_COPIES_DIR}/${relative})
  add_custom_command(OUTPUT ${copy}
    COMMAND ${Python3_EXECUTABLE} ${TOVRA_CP932_TOOL} ${source} ${copy} ${TOVRA_CP932_TABLE}
    DEPENDS ${source} ${TOVRA_CP932_TOOL} ${TOVRA_CP932_TABLE}
    COMMENT "Code page 932 literals of ${relative}"
    VERBATIM)
  set(${output_variable} ${copy} PARENT_SCOPE)
endfunction()

function(tovra_cp932_literals target)
  if(NOT TOVRA_CP932_BY_COPIES)
    target_compile_options(${target} PRIVATE ${TOVRA_CP932_FLAGS})
    return()
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(copies)
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
    # Generated sources (the program's icons) are no text of ours.
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${source} NORMALIZE in_tree)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} NORMALIZE in_build)
    if(in_tree AND NOT in_build)
      tovra_cp932_copy(${source} source)
    endif()
    list(APPEND copies ${source})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${copies})

  # The headers beside the sources are copied once per folder, and the
  # copies' root is searched first, so that "game/Card.h" and a header
  # beside its source both find their copies.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
  string(MAKE_C_IDENTIFIER "tovra_cp932_headers_${folder}" headers_target)
  if(NOT TARGET ${headers_target})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${source_dir}/*.h)
    set(header_copies)
    foreach(header IN LISTS headers)
      tovra_cp932_copy(${header} copy)
      list(APPEND header_copies ${copy})
    endforeach()
    add_custom_target(${headers_target} DEPENDS ${header_copies})
  endif()
  add_dependencies(${target} ${headers_target})
  target_include_directories(${target} BEFORE PRIVATE ${TOVRA_CP932_COPIES_DIR})
endfunction()
