# Registrations beyond one suite per file.

# The icon suite carries its own icons, compiled in the way the game carries
# its icon 999.
tovra_program_icons(media_platform_icon_test
  999 ${CMAKE_CURRENT_SOURCE_DIR}/data/icon_2x2.png
  32512 ${CMAKE_CURRENT_SOURCE_DIR}/data/icon_1x1.png)

# The library's dynamic symbol table holds exactly the function and constant
# names (dxlib_* and the library's own tovra_media_*) that the
# public header declares: nothing more (no platform or C++ symbols leak), and
# nothing less (every declared export is defined).
add_test(NAME media_exported_symbols
  COMMAND ${CMAKE_COMMAND}
    -DLIBRARY=$<TARGET_FILE:tovra_media>
    -DHEADER=$<TARGET_PROPERTY:tovra_media,SOURCE_DIR>/include/tovra_media.h
    -DNM=${CMAKE_NM}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/check_exports.cmake)

# These suites write their fixture pictures with libpng and libjpeg.
foreach(suite media_image_test media_window_test media_file_test media_lifecycle_test media_archive_tools_test
    media_platform_pictures_test)
  target_link_libraries(${suite} PRIVATE PkgConfig::PNG PkgConfig::JPEG)
endforeach()

# The public header as C89, C99 and C++98 with warnings as errors; each
# build runs as a test of the compile-time constants against the exports.
function(tovra_header_check name source)
  add_executable(media_header_${name} ${source})
  set_target_properties(media_header_${name} PROPERTIES ${ARGN})
  target_compile_options(media_header_${name} PRIVATE -pedantic-errors -Werror)
  target_link_libraries(media_header_${name} PRIVATE tovra_media)
  add_test(NAME media_header_${name} COMMAND media_header_${name})
endfunction()
configure_file(compile_time_constants.c ${CMAKE_CURRENT_BINARY_DIR}/compile_time_constants.cpp COPYONLY)
tovra_header_check(c89 compile_time_constants.c C_STANDARD 90 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
tovra_header_check(c99 compile_time_constants.c C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
tovra_header_check(cxx98 ${CMAKE_CURRENT_BINARY_DIR}/compile_time_constants.cpp CXX_STANDARD 98 CXX_EXTENSIONS OFF)

# The sound suite writes its fixtures and reads its captures with libsndfile;
# its long fixtures are made with libogg and zlib.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TOVRA_TEST_OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(TOVRA_TEST_ZLIB REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(media_sound_test PRIVATE PkgConfig::SNDFILE PkgConfig::PNG PkgConfig::TOVRA_TEST_OGG
  PkgConfig::TOVRA_TEST_ZLIB)

# The file suite makes its archives with libzip.
target_link_libraries(media_file_test PRIVATE PkgConfig::LIBZIP PkgConfig::TOVRA_TEST_ZLIB)

# A program that ends holding a sound, a file and a socket, without
# dxlib_window_exit: it must end with status 0 and without a report of the
# sanitizers (which abort with their own status) or of the library.
add_executable(media_ends_without_exit ends_without_exit.c)
target_link_libraries(media_ends_without_exit PRIVATE tovra_media)
add_test(NAME media_ends_without_exit
  COMMAND media_ends_without_exit ${CMAKE_CURRENT_SOURCE_DIR}/ends_without_exit.c)
set_tests_properties(media_ends_without_exit PROPERTIES
  ENVIRONMENT "${TOVRA_HEADLESS_ENV}"
  FAIL_REGULAR_EXPRESSION "Sanitizer|runtime error|tovra_media")

# A headless start that plays a sound under an 8 MiB file-size limit, with
# SIGXFSZ caught by the program: nothing the library starts (OpenAL Soft's
# backends among them) may need a larger file. Run on its own: the limit
# must meet a process in which nothing of the library has started yet.
add_executable(media_starts_under_file_size_limit starts_under_file_size_limit.c)
target_link_libraries(media_starts_under_file_size_limit PRIVATE tovra_media)
add_test(NAME media_starts_under_file_size_limit COMMAND media_starts_under_file_size_limit)
set_tests_properties(media_starts_under_file_size_limit PROPERTIES ENVIRONMENT "${TOVRA_HEADLESS_ENV}")

# The library's families include each other only downwards and without a
# cycle (media/platform/README.md); the checker's own fixtures show that it
# passes a layered tree and names every include that breaks the direction.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME media_family_graph
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/check_family_graph.py ${PROJECT_SOURCE_DIR})
foreach(fixture_and_exit layered:0 back_edge:1 cycle:1 unplaced_family:1 angle_bracket:1 unknown_folder:1 other_suffix:1)
  string(REPLACE ":" ";" fixture_and_exit ${fixture_and_exit})
  list(GET fixture_and_exit 0 fixture)
  list(GET fixture_and_exit 1 expected_exit)
  add_test(NAME media_family_graph_checker_${fixture}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/family_graph/check_fixture.py
      ${PROJECT_SOURCE_DIR}/tools/check_family_graph.py ${CMAKE_CURRENT_SOURCE_DIR}/family_graph/${fixture} ${expected_exit})
endforeach()

# The code page 932 table is exactly what tools/cp932_table.py makes of this
# machine's iconv (media_platform_cp932_table_test compares the conversions
# themselves, code by code).
add_test(NAME media_cp932_table_generated
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/cp932_table.py --check ${PROJECT_SOURCE_DIR}/media/text/cp932_table.inc)

# Every export runs its body through guarded(), or is listed with its reason
# (media/platform/README.md); the fixture holds an export that does work
# before its guard, one without a guard, and a listed one that has one.
add_test(NAME media_exports_guarded
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/check_exports_guarded.py ${PROJECT_SOURCE_DIR})
add_test(NAME media_exports_guarded_checker_unguarded
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/family_graph/check_fixture.py
    ${PROJECT_SOURCE_DIR}/tools/check_exports_guarded.py ${CMAKE_CURRENT_SOURCE_DIR}/export_guard_check/unguarded 1)

# Every test's name and its parameter read as words: a parameter without a
# printer shows as raw memory in the listing.
add_test(NAME media_test_names_readable COMMAND ${CMAKE_CTEST_COMMAND} -N --test-dir ${PROJECT_BINARY_DIR})
set_tests_properties(media_test_names_readable PROPERTIES FAIL_REGULAR_EXPRESSION "[0-9]+-byte object <")

# The library keeps state in no static but those listed with their reason
# in the check; the fixture holds a listed one, constants, and new ones of
# state (in a namespace, in a function, thread-local) that make it fail.
add_test(NAME media_static_storage
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/check_static_storage.py --complete $<TARGET_FILE:tovra_media>)
add_library(media_static_storage_fixture STATIC ${CMAKE_CURRENT_SOURCE_DIR}/static_storage/statics.cpp)
add_test(NAME media_static_storage_checker_new_statics
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/family_graph/check_fixture.py
    ${PROJECT_SOURCE_DIR}/tools/check_static_storage.py $<TARGET_FILE:media_static_storage_fixture> 1
    ${CMAKE_CURRENT_SOURCE_DIR}/static_storage/expected_output.txt)

# With AddressSanitizer: a leak of ours through fontconfig or SDL is
# reported under the project's suppressions, while those libraries' own
# one-time state (fontconfig's start, SDL's video start) is not.
if(TOVRA_SANITIZE AND NOT TOVRA_SANITIZE STREQUAL "thread")
  add_executable(media_leaks_through_libraries leaks_through_libraries.cpp)
  target_link_libraries(media_leaks_through_libraries PRIVATE tovra_media PkgConfig::FONTCONFIG PkgConfig::SDL2)
  set(TOVRA_LEAK_CHECK_ENV ${TOVRA_HEADLESS_ENV} ASAN_OPTIONS=detect_leaks=1
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp)
  foreach(leak fontconfig-pattern sdl-surface)
    add_test(NAME media_leak_reported_${leak} COMMAND media_leaks_through_libraries ${leak})
    set_tests_properties(media_leak_reported_${leak} PROPERTIES
      ENVIRONMENT "${TOVRA_LEAK_CHECK_ENV}" PASS_REGULAR_EXPRESSION "LeakSanitizer: detected memory leaks")
  endforeach()
  add_test(NAME media_leak_none_reported COMMAND media_leaks_through_libraries none)
  set_tests_properties(media_leak_none_reported PROPERTIES
    ENVIRONMENT "${TOVRA_LEAK_CHECK_ENV}" PASS_REGULAR_EXPRESSION "^ended\n$" FAIL_REGULAR_EXPRESSION "Sanitizer")
endif()

# The archive suite makes and damages zip archives with Python's zipfile.
target_compile_definitions(media_archive_tools_test PRIVATE
  TOVRA_PYTHON="${Python3_EXECUTABLE}" TOVRA_ZIP_DAMAGE="${CMAKE_CURRENT_SOURCE_DIR}/zip_damage.py")

# A program of the library's under a file-size limit it sets itself, run by
# the sound and script suites as a child: the limit and SIGXFSZ's default
# disposition stay in that process.
add_executable(media_under_file_size_limit under_file_size_limit.c)
target_link_libraries(media_under_file_size_limit PRIVATE tovra_media)
foreach(suite media_sound_test media_script_test)
  target_compile_definitions(${suite} PRIVATE
    TOVRA_UNDER_FILE_SIZE_LIMIT="$<TARGET_FILE:media_under_file_size_limit>")
endforeach()
