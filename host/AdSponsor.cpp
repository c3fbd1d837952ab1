#include "host/AdSponsor.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/JavaBridge.h"
#include "host/HostClassNames.h"

namespace {

constexpr const char* kNoArguments = "()V";

// An unavailable method is reported by the bridge, which knows why the lookup failed.
void callActivity(const char* method, const char* signature, const std::vector<pd::JavaArg>& args = {}) {
    pd::JavaBridge::instance().callStaticVoid(HostClassNames::kHostActivity, method, signature, args);
}

}  // namespace

void AdSponsor::RateGame() { callActivity("Review_Popup", kNoArguments); }

void AdSponsor::AppOpenMethod() { callActivity("AppOpenMethod", kNoArguments); }

void AdSponsor::showVideoSponsorAds() { callActivity("showVideoSponsorAdsMethod", kNoArguments); }

void AdSponsor::ShareImage(const std::string& fileName) {
    // The host opens the named file for a share sheet with the app's own permissions, so a
    // path must never reach it.
    if (!pd::isBareFileName(fileName)) {
        pd::log(pd::LogLevel::Warning, "host", "refusing to share \"%s\": not a bare file name", fileName.c_str());
        return;
    }
    callActivity("shareImage", "(Ljava/lang/String;)V", {pd::JavaArg::ofString(fileName)});
}
