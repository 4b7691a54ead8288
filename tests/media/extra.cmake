# Registrations beyond one suite per file.

# The icon suite carries its own icons, compiled in the way the game carries
# its icon 999.
if(TARGET media_platform_icon_test AND COMMAND tovra_program_icons)
  tovra_program_icons(media_platform_icon_test
    999 ${CMAKE_CURRENT_SOURCE_DIR}/data/icon_2x2.png
    32512 ${CMAKE_CURRENT_SOURCE_DIR}/data/icon_1x1.png)
endif()

# The library's dynamic symbol table holds exactly the dxlib_* names that the
# public header declares: nothing more (no platform or C++ symbols leak), and
# nothing less (every declared export is defined).
add_test(NAME media_exported_symbols
  COMMAND ${CMAKE_COMMAND}
    -DLIBRARY=$<TARGET_FILE:tovra_media>
    -DHEADER=${PROJECT_SOURCE_DIR}/media/include/tovra_media.h
    -DNM=${CMAKE_NM}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/check_exports.cmake)

# These suites write their fixture pictures with libpng and libjpeg.
foreach(suite media_image_test media_window_test)
  if(TARGET ${suite})
    target_link_libraries(${suite} PRIVATE PkgConfig::PNG JPEG::JPEG)
  endif()
endforeach()
