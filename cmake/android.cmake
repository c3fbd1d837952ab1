# Included right after project() in the app's build (platform/android/build.gradle sets it as
# CMAKE_PROJECT_INCLUDE). The NDK's sysroot has neither of the header-only libraries the engine
# uses, and a whole host include folder must stay out of it (its C library headers would shadow
# the sysroot's), so they are reached through links in the build tree. They come from
# PUPPYDAY_HOST_INCLUDE: /usr/include on a Debian machine with the packages of scripts/deps.txt,
# or any folder holding nlohmann/json.hpp, rapidjson/document.h and stb/stb_image.h.
if(NOT ANDROID)
  message(FATAL_ERROR "cmake/android.cmake is for the NDK build: build with platform/android's Gradle project")
endif()

set(PUPPYDAY_HOST_INCLUDE "/usr/include" CACHE PATH "folder with nlohmann/, rapidjson/ and stb/ (header-only libraries)")
set(PUPPYDAY_ANDROID_INCLUDE "${CMAKE_BINARY_DIR}/android-include")
file(MAKE_DIRECTORY "${PUPPYDAY_ANDROID_INCLUDE}")
if(NOT EXISTS "${PUPPYDAY_HOST_INCLUDE}/nlohmann/json.hpp" OR NOT EXISTS "${PUPPYDAY_HOST_INCLUDE}/rapidjson/document.h"
   OR NOT EXISTS "${PUPPYDAY_HOST_INCLUDE}/stb/stb_image.h")
  message(FATAL_ERROR "${PUPPYDAY_HOST_INCLUDE} lacks nlohmann/json.hpp, rapidjson/document.h or stb/stb_image.h: set PUPPYDAY_HOST_INCLUDE")
endif()
file(CREATE_LINK "${PUPPYDAY_HOST_INCLUDE}/nlohmann" "${PUPPYDAY_ANDROID_INCLUDE}/nlohmann" SYMBOLIC)
file(CREATE_LINK "${PUPPYDAY_HOST_INCLUDE}/rapidjson" "${PUPPYDAY_ANDROID_INCLUDE}/rapidjson" SYMBOLIC)
file(GLOB stb_headers "${PUPPYDAY_HOST_INCLUDE}/stb/*.h")
foreach(header ${stb_headers})
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK "${header}" "${PUPPYDAY_ANDROID_INCLUDE}/${name}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${PUPPYDAY_ANDROID_INCLUDE}")

# Only the app's library: no tests, benchmarks, desktop window or fuzzers on a phone.
set(PUPPYDAY_TESTS OFF CACHE BOOL "" FORCE)
set(PUPPYDAY_BENCH OFF CACHE BOOL "" FORCE)
set(PUPPYDAY_DESKTOP OFF CACHE BOOL "" FORCE)
set(PUPPYDAY_FUZZ OFF CACHE BOOL "" FORCE)
