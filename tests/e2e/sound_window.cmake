# The sound family in a real window, on a display without an audio device.
if(TARGET e2e_wm_close)
  add_executable(e2e_sound_window ${CMAKE_CURRENT_SOURCE_DIR}/sound_window.cpp)
  target_link_libraries(e2e_sound_window PRIVATE tovra_media PkgConfig::SNDFILE)
  add_test(NAME e2e_xvfb_sound
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_sound_test.sh
      $<TARGET_FILE:e2e_sound_window> $<TARGET_FILE:e2e_wm_close>)
  set_tests_properties(e2e_xvfb_sound PROPERTIES TIMEOUT 150 ENVIRONMENT_MODIFICATION "${TOVRA_WINDOW_TEST_MODIFICATION}")
endif()
