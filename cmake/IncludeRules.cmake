# The layers' include rules, one row a folder: the project folders its files may include from.
# The most specific folder of a file names its row; a file under none is not checked (tests,
# benchmarks and tools see everything). Read by CheckIncludes.cmake, which the build runs on
# each layer's sources and the tests run on the whole tree.
#
#   platform/* --> app --> scenes --> kit --> state --> engine
#                                 `-> host -'
set(PUPPYDAY_INCLUDE_RULES
  "engine:engine"
  "state:engine state"
  "host:engine state host"
  "kit:engine state kit"
  "scenes:engine state host kit scenes"
  "app:engine state host kit scenes app"
  # The hosts reach the game through the application class, and the ones that stand in for
  # the phone answer its bridges (their class names and the callbacks they deliver).
  "platform:engine platform app"
  "platform/session:engine platform app host"
  "platform/android:engine platform app host"
  # The autoplay plays the screens: it reads their stages and members as a child reads them.
  "platform/autoplay:engine platform state scenes"
  "platform/headless:engine platform app host"
)
# Headers of a host's window, GL, JNI or browser: only these folders may include them.
set(PUPPYDAY_HOST_HEADERS "SDL" "SDL2/" "GLES2/" "GLES3/" "GL/" "EGL/" "jni.h" "emscripten")
set(PUPPYDAY_HOST_HEADER_FOLDERS "engine/render/gl" "engine/platform/jni" "platform")
set(PUPPYDAY_PROJECT_FOLDERS engine state host kit scenes app platform tests bench tools)
