# Every way for the game's window or display to go, each under an Xvfb of
# its own. The close request is sent by wm_close, and the environment is
# that of every real-window test (startup_shutdown.cmake).
find_program(TOVRA_XDOTOOL xdotool)
find_program(TOVRA_XKILL xkill)
if(TARGET e2e_wm_close AND TOVRA_XDOTOOL AND TOVRA_XKILL)
  foreach(way wm-close window-destroyed connection-killed server-gone sigterm sigint sighup)
    add_test(NAME e2e_exit_${way}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/exit_path_test.sh ${way}
        $<TARGET_FILE:tovra_game> ${TOVRA_ASSETS_DIR} $<TARGET_FILE:e2e_wm_close>)
    set_tests_properties(e2e_exit_${way} PROPERTIES
      TIMEOUT 240
      ENVIRONMENT "SDL_AUDIODRIVER=dummy"
      ENVIRONMENT_MODIFICATION "${TOVRA_WINDOW_TEST_MODIFICATION}")
  endforeach()
else()
  message(WARNING "Xvfb, xdotool, xkill or Xlib is missing: the tests of the game's exit paths are left out")
endif()
