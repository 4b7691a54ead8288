# A session recorded in a real window and replayed, headless and in the
# window (recording_test.py tells how).
if(TARGET e2e_wm_close)
  add_test(NAME e2e_recording
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/recording_test.py
      $<TARGET_FILE:tovra_game> ${TOVRA_ASSETS_DIR} $<TARGET_FILE:e2e_wm_close>)
  set_tests_properties(e2e_recording PROPERTIES
    TIMEOUT 420
    ENVIRONMENT "SDL_AUDIODRIVER=dummy"
    ENVIRONMENT_MODIFICATION "${TOVRA_WINDOW_TEST_MODIFICATION}")
endif()
