# The browser build's programs: the page's game (kerf.js, kerf.wasm, kerf.data beside tools/web/page/)
# and the logic tests, run under node.
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp)
if(WEB_APP_SOURCES)
  add_executable(kerf ${WEB_APP_SOURCES})
  kerf_header_tree(kerf_web_app app/web)
  target_include_directories(kerf PRIVATE ${CMAKE_BINARY_DIR}/include/kerf_web_app)
  target_link_libraries(kerf PRIVATE kerf_app kerf_backends)
  target_link_options(kerf PRIVATE -lhtml5 -lidbfs.js -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency,UTF8ToString]
    -sEXPORTED_FUNCTIONS=[_main,_free,_malloc]
    # Quoted within SHELL: a checkout's path may hold a space.
    "SHELL:--preload-file '${CMAKE_SOURCE_DIR}/content@/content'"
    # As `make install` leaves them out: the art's sources, the content tools and their notes.
    "SHELL:--exclude-file '${CMAKE_SOURCE_DIR}/content/art'" "SHELL:--exclude-file *.py"
    "SHELL:--exclude-file *README.md")
  set_target_properties(kerf PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}" SUFFIX ".js")
  # kerf.data is packed at the link: a changed content file links again.
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET kerf PROPERTY LINK_DEPENDS ${content_files})
endif()

# The page around the program, beside it.
foreach(file index.html kerf-page.js)
  configure_file(${CMAKE_SOURCE_DIR}/tools/web/page/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()

# The logic tests under node, one program a suite, with the host's files (content, test data) read
# in place. Left out, and why:
#   app/ install/ levelgen/  the window program (SDL, Xvfb, xdotool), an installed tree, the level
#                   generator's solver runs: desktop programs
#   content/ and every suite that runs the `kerf` binary (SimTest, RulesThroughSimTest, HintTest, ScriptTest, HintScriptTest, WatchScriptTest,
#                   LevelCodeCommandTest,
#                   ServicesScriptTest, SkinScriptTest, SettingsPanelTest): the browser build has no
#                   command line; what they play is played by the same code in the other suites
#   board/BoardSnapshotTest, MidLevelSearchTest  the solver, whose workers are threads the browser
#                   build does not have
#   board/TwoWorldsTest, HintSearchTest  two games, or a game and its hint search, on threads of their
#                   own: the browser build has no threads
#   platform/PrefsTest, DataFolderLockTest  the SQLite file store and flock between forked processes;
#                   the browser's store has its own suite in tests/web/
#   platform/ScreenCoverTest, AudioTest  a GL context and a sound device, which node has not
#   screens/RateUsScreenTest  records the desktop's URL opener program; the page opens a tab instead
set(KERF_WEB_TEST_SUITES board levels platform presentation screens services skins monkey fuzz web)
set(KERF_WEB_TEST_EXCLUDED board/BoardSnapshotTest.cpp board/TwoWorldsTest.cpp board/SimTest.cpp board/RulesThroughSimTest.cpp board/HintTest.cpp
  board/HintSearchTest.cpp board/MidLevelSearchTest.cpp screens/HintScriptTest.cpp board/LevelCodeCommandTest.cpp screens/WatchScriptTest.cpp
  platform/PrefsTest.cpp platform/DataFolderLockTest.cpp platform/ScreenCoverTest.cpp platform/AudioTest.cpp
  presentation/SettingsPanelTest.cpp screens/ScriptTest.cpp screens/RateUsScreenTest.cpp
  services/ServicesScriptTest.cpp skins/SkinScriptTest.cpp)
enable_testing()
foreach(name ${KERF_WEB_TEST_SUITES})
  set(dir ${CMAKE_SOURCE_DIR}/tests/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/node_modules/")
  if(name STREQUAL "fuzz")
    list(FILTER sources EXCLUDE REGEX "/main/")
  endif()
  foreach(excluded ${KERF_WEB_TEST_EXCLUDED})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/tests/${excluded})
  endforeach()
  add_executable(${name}_tests ${sources} ${CMAKE_SOURCE_DIR}/tools/web/NodeTestContent.cpp)
  target_link_libraries(${name}_tests PRIVATE kerf_app kerf_backends GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name}_tests PRIVATE KERF_TEST_DATA="${dir}/data"
    KERF_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content" KERF_BINARY="${CMAKE_BINARY_DIR}/no-kerf-binary")
  # The host's files as they are (NODERAWFS), and the exit code of the tests as the process's.
  target_link_options(${name}_tests PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  set_target_properties(${name}_tests PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  # Node 18 and later have fetch(), which this emscripten would use for the .wasm beside the script.
  add_test(NAME web_${name} COMMAND node --no-experimental-fetch ${CMAKE_BINARY_DIR}/tests/${name}_tests.js)
endforeach()
