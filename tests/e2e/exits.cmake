# Every way for the game's window or display to go, each under an Xvfb of
# its own, without a window manager and, for the ways a manager changes,
# under openbox. The close request is sent by wm_close, the held exits are
# held by hold_exit, preloaded, and the environment is that of every
# real-window test (startup_shutdown.cmake).
find_program(TOVRA_XDOTOOL xdotool)
find_program(TOVRA_XKILL xkill)
find_program(TOVRA_OPENBOX openbox)
if(TARGET e2e_wm_close AND TOVRA_XDOTOOL AND TOVRA_XKILL)
  add_library(e2e_hold_exit MODULE ${CMAKE_CURRENT_SOURCE_DIR}/hold_exit.c)
  # Preloaded ahead of everything, it must not bring a sanitizer's runtime
  # in before the game's.
  target_compile_options(e2e_hold_exit PRIVATE -fno-sanitize=all)
  target_link_options(e2e_hold_exit PRIVATE -fno-sanitize=all)
  set(held_exits held-exit-sigterm held-exit-sigint held-exit-sighup)
  set(ways_none wm-close window-destroyed connection-killed server-gone sigterm sigint sighup ${held_exits})
  set(ways_openbox wm-close window-destroyed sigterm ${held_exits})
  set(managers none)
  if(TOVRA_OPENBOX)
    list(APPEND managers openbox)
  else()
    message(WARNING "openbox is missing: the exit paths are tested without a window manager only")
  endif()
  foreach(manager ${managers})
    foreach(way ${ways_${manager}})
      set(name e2e_exit_${way})
      if(NOT manager STREQUAL "none")
        set(name e2e_exit_${manager}_${way})
      endif()
      add_test(NAME ${name}
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/exit_path_test.sh ${way} ${manager}
          $<TARGET_FILE:tovra_game> ${TOVRA_ASSETS_DIR} $<TARGET_FILE:e2e_wm_close> $<TARGET_FILE:e2e_hold_exit>)
      set_tests_properties(${name} PROPERTIES
        TIMEOUT 240
        ENVIRONMENT "SDL_AUDIODRIVER=dummy"
        ENVIRONMENT_MODIFICATION "${TOVRA_WINDOW_TEST_MODIFICATION}")
    endforeach()
  endforeach()
else()
  message(WARNING "Xvfb, xdotool, xkill or Xlib is missing: the tests of the game's exit paths are left out")
endif()
