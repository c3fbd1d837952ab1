// The JVM test's side of HostPlatform: no package and no system log on a desktop, so assets come
// from the checkout's asset folder (the stand-in asset manager reads the same folder for the
// Java sound class) and the log stays on stderr.
#include "platform/android/HostPlatform.h"

#include "engine/platform/DiskFileSystem.h"

namespace pd {

std::unique_ptr<FileSystem> makeHostFileSystem(JNIEnv* /*env*/, jobject /*assetManager*/, const std::string& filesDir) {
    return std::make_unique<DiskFileSystem>(PUPPYDAY_DEFAULT_ASSET_DIR, filesDir);
}

void installHostLog() {}

}  // namespace pd
