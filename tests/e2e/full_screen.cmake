# The window switched to full screen and back by its keys, under Xvfb with a
# window manager (xvfb_fullscreen_test.py tells how), in the environment of
# the other real-window tests; its reads of the window are those of
# e2e_xvfb_pixels (window_pixels.cmake).
find_program(TOVRA_OPENBOX openbox)
if(TARGET e2e_wm_close AND TOVRA_IMAGEMAGICK_IMPORT AND TOVRA_XDOTOOL AND TOVRA_OPENBOX)
  add_executable(e2e_input_readings ${CMAKE_CURRENT_SOURCE_DIR}/input_readings.c)
  target_link_libraries(e2e_input_readings PRIVATE tovra_media)
  add_test(NAME e2e_xvfb_fullscreen
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_fullscreen_test.py
      $<TARGET_FILE:tovra_game> ${TOVRA_ASSETS_DIR} $<TARGET_FILE:e2e_input_readings> $<TARGET_FILE:e2e_wm_close>)
  set_tests_properties(e2e_xvfb_fullscreen PROPERTIES
    TIMEOUT 600
    ENVIRONMENT_MODIFICATION "${TOVRA_WINDOW_TEST_MODIFICATION}")
else()
  message(WARNING "The real-window tests, ImageMagick, xdotool or openbox are missing: full screen is not tested")
endif()
