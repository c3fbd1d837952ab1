// The device's side of HostPlatform: assets through the platform's asset manager, the engine's
// log into the system log. Built only into the app's library.
#include "platform/android/HostPlatform.h"

#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <android/log.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DiskFileSystem.h"

namespace pd {
namespace {

// Assets come from the package; the writable directory is the disk one, as on every host.
// The native asset manager is only valid while its Java object lives, and the activity that
// handed it over may be gone long before the game is: a global reference keeps it.
class ApkFileSystem final : public DiskFileSystem {
public:
    ApkFileSystem(JavaVM* vm, jobject javaAssets, AAssetManager* assets, std::string filesDir)
        : DiskFileSystem(std::string(), std::move(filesDir)), vm_(vm), javaAssets_(javaAssets), assets_(assets) {}

    ~ApkFileSystem() override {
        JNIEnv* env = nullptr;
        if (vm_ && vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK && env) {
            env->DeleteGlobalRef(javaAssets_);
        }  // a thread the VM does not know leaves it to the process's end
    }
    ApkFileSystem(const ApkFileSystem&) = delete;
    ApkFileSystem& operator=(const ApkFileSystem&) = delete;

    std::optional<std::vector<uint8_t>> readAsset(const std::string& name) override {
        if (!isBareFileName(name)) {
            log(LogLevel::Error, "files", "asset name \"%s\" refused: not a bare file name", name.c_str());
            return std::nullopt;
        }
        AAsset* asset = AAssetManager_open(assets_, name.c_str(), AASSET_MODE_BUFFER);
        if (!asset) return std::nullopt;
        const off64_t length = AAsset_getLength64(asset);
        std::optional<std::vector<uint8_t>> bytes;
        if (length >= 0) {
            std::vector<uint8_t> data(static_cast<size_t>(length));
            size_t read = 0;
            while (read < data.size()) {
                const int got = AAsset_read(asset, data.data() + read, data.size() - read);
                if (got <= 0) break;
                read += static_cast<size_t>(got);
            }
            if (read == data.size()) {
                bytes = std::move(data);
            } else {
                log(LogLevel::Error, "files", "asset \"%s\": read %zu of %zu bytes", name.c_str(), read, data.size());
            }
        }
        AAsset_close(asset);
        return bytes;
    }

    bool assetExists(const std::string& name) override {
        if (!isBareFileName(name)) return false;
        AAsset* asset = AAssetManager_open(assets_, name.c_str(), AASSET_MODE_UNKNOWN);
        if (!asset) return false;
        AAsset_close(asset);
        return true;
    }

private:
    JavaVM* vm_;
    jobject javaAssets_;     // global reference
    AAssetManager* assets_;  // valid while javaAssets_ is held
};

int priorityOf(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return ANDROID_LOG_DEBUG;
        case LogLevel::Info: return ANDROID_LOG_INFO;
        case LogLevel::Warning: return ANDROID_LOG_WARN;
        case LogLevel::Error: break;
    }
    return ANDROID_LOG_ERROR;
}

}  // namespace

std::unique_ptr<FileSystem> makeHostFileSystem(JNIEnv* env, jobject assetManager, const std::string& filesDir) {
    AAssetManager* assets = assetManager ? AAssetManager_fromJava(env, assetManager) : nullptr;
    JavaVM* vm = nullptr;
    jobject held = assets ? env->NewGlobalRef(assetManager) : nullptr;
    if (!assets || !held || env->GetJavaVM(&vm) != JNI_OK) {
        if (held) env->DeleteGlobalRef(held);
        log(LogLevel::Error, "android", "the activity handed over no asset manager");
        return nullptr;
    }
    return std::make_unique<ApkFileSystem>(vm, held, assets, filesDir);
}

void installHostLog() {
    setLogSink([](LogLevel level, const std::string& tag, const std::string& message) {
        // The engine's tag is the system log's tag: the app-init line shows as "main".
        __android_log_print(priorityOf(level), tag.c_str(), "%s", message.c_str());
    });
}

}  // namespace pd
