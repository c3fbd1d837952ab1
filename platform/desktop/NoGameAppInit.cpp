// Built only while no game source defines the app-init hook, so that the window, drawing and
// sound can be run before the game exists. It creates no application.
#include "engine/platform/AppInit.h"

#include "engine/base/Log.h"

namespace pd {

void appInit(_JNIEnv* env) {
    (void)env;
    log(LogLevel::Warning, "main", "this build has no game");
}

}  // namespace pd
