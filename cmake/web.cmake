# Included right after project() in the browser build (the "web" preset sets it as
# CMAKE_PROJECT_INCLUDE). The compiler's sysroot has no Debian headers, and /usr/include as a
# whole must stay out of it (its C library headers would shadow the sysroot's), so the
# header-only libraries the engine uses are reached through links in the build tree.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/web.cmake is for the Emscripten build: configure with emcmake cmake --preset web")
endif()

set(PUPPYDAY_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${PUPPYDAY_WEB_INCLUDE}")
foreach(header_dir nlohmann rapidjson)
  if(NOT EXISTS "/usr/include/${header_dir}")
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: install the packages of scripts/deps.txt")
  endif()
  file(CREATE_LINK "/usr/include/${header_dir}" "${PUPPYDAY_WEB_INCLUDE}/${header_dir}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${PUPPYDAY_WEB_INCLUDE}")
