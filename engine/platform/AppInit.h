// The game's app-init hook: the host calls it once at start-up (on Android with the JNI
// environment, elsewhere with null) and the game creates its Application instance in it.
// Declared by the engine, defined by the game; the JNI type stays opaque here.
#pragma once

struct _JNIEnv;

namespace pd {

void appInit(_JNIEnv* env);

}  // namespace pd
