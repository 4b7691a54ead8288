# Whole runs of tovra_game under the headless driver: console transcripts,
# exit status and captured screens (game_run.py tells how a case is laid out).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The test e2e_game_NAME runs the case game_CASE.
function(tovra_game_e2e_of name case)
  add_test(NAME e2e_game_${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/game_run.py
      $<TARGET_FILE:tovra_game> ${TOVRA_ASSETS_DIR} game_${case} ${ARGN})
  set_tests_properties(e2e_game_${name} PROPERTIES ENVIRONMENT "${TOVRA_HEADLESS_ENV}" TIMEOUT 300)
endfunction()
function(tovra_game_e2e name)
  tovra_game_e2e_of(${name} ${name} ${ARGN})
endfunction()

# Start-up with the real card database, then the window is closed.
tovra_game_e2e(quit)
# Two whole games with a fixed seed, title to result and back.
tovra_game_e2e(play --data game_cards.xml --seed 5)
# The same games with the pictures packed into image.zip: the same screens.
tovra_game_e2e_of(play_packed play --data game_cards.xml --seed 5 --packed)
# The same games played on pad 1 alone, as a plain joystick and as a game
# controller: the same console and the same screens as on the keys.
foreach(kind joystick controller)
  tovra_game_e2e_of(play_pad_${kind} play --data game_cards.xml --seed 5 --pad ${kind})
endforeach()
# The same games with every draw composed as it is made: the same screens as
# with repeated frames and unseen frames left uncomposed.
tovra_game_e2e_of(play_every_frame_composed play --data game_cards.xml --seed 5 --every-frame-composed)
# A card database the game cannot use stops it before the first frame.
tovra_game_e2e(db_missing --no-data --script game_db.script --status 1)
foreach(fault malformed no_root no_hero)
  tovra_game_e2e(db_${fault} --data game_db_${fault}.xml --script game_db.script --status 1)
endforeach()
