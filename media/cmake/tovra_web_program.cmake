# A program of tovra_media for a web browser (Emscripten), written beside
# its page as NAME.js, NAME.wasm (and NAME.data when it preloads files).
#
#   tovra_web_program(TARGET OUTPUT_FOLDER [emcc link options...])
#
# The program's loop keeps its shape: each wait of the library (the frame
# pacer, a play of type 0) unwinds to the browser and resumes (Asyncify),
# so that the page draws and takes input meanwhile. The runtime ends with
# main, so that what the program writes at its end (a capture's header) is
# complete. The page reaches its files through FS and sets its settings
# through ENV.
include_guard(GLOBAL)

function(tovra_web_program target folder)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder} SUFFIX .js)
  # Asyncify doubles the code it instruments; the link optimises for size.
  target_link_options(${target} PRIVATE
    -Oz -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency']"
    # SDL's Web Audio backend calls these from its JavaScript (the first
    # starts the page's sound at its first key or click); a file, as their
    # names begin with $.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tovra_web_library_functions.json
    ${ARGN})
endfunction()
