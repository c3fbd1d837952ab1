// HostPlatform: the two things of the Android host that only a device has: the app's assets
// inside its package (read through the platform's asset manager) and the system log. The app's
// build defines them over the Android libraries (HostPlatformApk.cpp); the JVM test of this
// host defines them over the checkout's asset folder and stderr, so everything else here runs
// on a desktop JVM unchanged.
#pragma once

#include <jni.h>

#include <memory>
#include <string>

namespace pd {

class FileSystem;

/// The game's file system: assets from `assetManager` (an android.content.res.AssetManager),
/// the writable directory `filesDir` (the app's files directory). Null when the assets cannot
/// be reached (logged). UI thread, in the first activity's creation; the asset manager is held by
/// a global reference for as long as the file system lives.
std::unique_ptr<FileSystem> makeHostFileSystem(JNIEnv* env, jobject assetManager, const std::string& filesDir);

/// Sends the engine's log to the platform's log. Called once, before the app-init hook.
void installHostLog();

}  // namespace pd
