# The program's start-up and shut-down, headless and in a real window.

add_test(NAME e2e_headless_quit
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/headless_quit_test.sh $<TARGET_FILE:tovra_game> ${TOVRA_ASSETS_DIR})
set_tests_properties(e2e_headless_quit PROPERTIES ENVIRONMENT "${TOVRA_HEADLESS_ENV}" TIMEOUT 90)

# Without a display the game's start fails at once, and so does the program.
add_test(NAME e2e_no_display
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/no_display_test.sh $<TARGET_FILE:tovra_game> ${TOVRA_ASSETS_DIR})
set_tests_properties(e2e_no_display PROPERTIES TIMEOUT 60)

# The close request is sent with Xlib, which SDL's X11 driver brings along.
find_package(X11)
find_program(TOVRA_XVFB Xvfb)
if(X11_FOUND AND TOVRA_XVFB)
  add_executable(e2e_wm_close ${CMAKE_CURRENT_SOURCE_DIR}/wm_close.c)
  target_link_libraries(e2e_wm_close PRIVATE X11::X11)
  add_test(NAME e2e_xvfb_window
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_window_test.sh
      $<TARGET_FILE:tovra_game> ${TOVRA_ASSETS_DIR} $<TARGET_FILE:e2e_wm_close>)
  # What every real-window test takes off the headless environment (the
  # recording test too).
  set(TOVRA_WINDOW_TEST_MODIFICATION "TOVRA_MEDIA_HEADLESS=unset:;TOVRA_MEDIA_SCRIPT=unset:;SDL_VIDEODRIVER=unset:")
  if(TOVRA_SANITIZE)
    # Mesa's GL driver, which SDL loads for the window, leaks and is unloaded
    # again at shut-down, before the leak report, which then cannot name or
    # suppress it. Our own code is leak-checked by the headless suites.
    list(APPEND TOVRA_WINDOW_TEST_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  endif()
  set_tests_properties(e2e_xvfb_window PROPERTIES
    TIMEOUT 240
    ENVIRONMENT "SDL_AUDIODRIVER=dummy"
    ENVIRONMENT_MODIFICATION "${TOVRA_WINDOW_TEST_MODIFICATION}")
else()
  message(WARNING "Xlib or Xvfb is missing: the real-window test of tovra_game is left out")
endif()

# --help, --version and the arguments the game refuses.
add_test(NAME e2e_arguments
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/arguments_test.sh $<TARGET_FILE:tovra_game> ${PROJECT_VERSION})
set_tests_properties(e2e_arguments PROPERTIES TIMEOUT 150)
