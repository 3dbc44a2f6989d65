# The packages of the browser build. The header-only ones (nlohmann-json, glm, stb) come from the host's
# Debian packages through a folder of their own, so that no other host header can shadow emscripten's
# C library. Emscripten brings WebGL 2, OpenAL and html5 itself; the stand-ins for what it lacks
# (the <coroutine> header of a newer libc++, libepoxy's header) are in tools/web/include.
set(KERF_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${KERF_WEB_HOST_HEADERS})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: make web installs tools/web/packages.txt")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${KERF_WEB_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()

function(kerf_web_package name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDES})
  endif()
  if(arg_LINK)
    target_link_options(${name} INTERFACE ${arg_LINK})
  endif()
endfunction()
kerf_web_package(nlohmann_json::nlohmann_json INCLUDES ${KERF_WEB_HOST_HEADERS})
kerf_web_package(glm::glm INCLUDES ${KERF_WEB_HOST_HEADERS})
# Debian's libstb is a host library; the same single-file sources are compiled for wasm here.
add_library(kerf_web_stb STATIC ${CMAKE_SOURCE_DIR}/tools/web/StbImplementation.cpp)
target_include_directories(kerf_web_stb SYSTEM PUBLIC ${KERF_WEB_HOST_HEADERS}/stb)
add_library(PkgConfig::STB ALIAS kerf_web_stb)
kerf_web_package(PkgConfig::SQLITE)
kerf_web_package(PkgConfig::EPOXY INCLUDES ${CMAKE_SOURCE_DIR}/tools/web/include/gl
  LINK -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
kerf_web_package(PkgConfig::OPENAL LINK -lopenal)

# The coroutines need tail calls (which rules out ASYNCIFY: the frame loop is a per-frame callback);
# exceptions are the wasm kind, which cost nothing until thrown.
add_compile_options(-fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/tools/web/include/std)
add_link_options(-fwasm-exceptions -mtail-call -sALLOW_MEMORY_GROWTH=1)

# GoogleTest from the sources Debian ships with libgtest-dev, built for wasm (it names its own
# GTest:: targets).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
