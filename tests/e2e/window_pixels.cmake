# The window's pixels, read back under Xvfb on each presenting path and
# compared with the captures of the same frames, also after the window was
# unmapped and mapped again; with the other real-window
# tests (startup_shutdown.cmake), where ImageMagick is there to read them.
find_program(TOVRA_IMAGEMAGICK_IMPORT import)
if(TARGET e2e_wm_close AND TOVRA_IMAGEMAGICK_IMPORT)
  # hidden: unmapped and mapped again, the script's and the X server's keys
  # taken in their frames while hidden, the frame shown afterwards the
  # capture's.
  foreach(test pixels hidden)
    add_test(NAME e2e_xvfb_${test}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_${test}_test.py
        $<TARGET_FILE:tovra_game> ${TOVRA_ASSETS_DIR})
    set_tests_properties(e2e_xvfb_${test} PROPERTIES
      TIMEOUT 600
      ENVIRONMENT_MODIFICATION "${TOVRA_WINDOW_TEST_MODIFICATION}")
  endforeach()
  # shown_again: hidden by the program or unmapped by another client, then
  # seen again with no render in between, the window shows the last frame.
  add_executable(e2e_shown_again ${CMAKE_CURRENT_SOURCE_DIR}/shown_again.c)
  target_link_libraries(e2e_shown_again PRIVATE tovra_media)
  add_test(NAME e2e_xvfb_shown_again
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_shown_again_test.py
      $<TARGET_FILE:e2e_shown_again>)
  set_tests_properties(e2e_xvfb_shown_again PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "SDL_AUDIODRIVER=dummy"
    ENVIRONMENT_MODIFICATION "${TOVRA_WINDOW_TEST_MODIFICATION}")
else()
  message(WARNING "The real-window tests or ImageMagick are missing: the window's pixels are not read back")
endif()
