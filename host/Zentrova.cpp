#include "host/Zentrova.h"

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/JavaBridge.h"
#include "host/HostClassNames.h"
#include "state/Globals.h"

namespace {

constexpr const char* kStringAnswer = "()Ljava/lang/String;";
constexpr const char* kNoArguments = "()V";

// The design space the icon rectangle is given in (the game's fixed design resolution).
constexpr double kDesignWidth = 1024.0;
constexpr double kDesignHeight = 768.0;

// An unavailable method is reported by the bridge, which knows why the lookup failed.
void callAds(const char* method, const char* signature, const std::vector<pd::JavaArg>& args = {}) {
    pd::JavaBridge::instance().callStaticVoid(HostClassNames::kAdsBridge, method, signature, args);
}

std::optional<std::string> askAds(const char* method) {
    return pd::JavaBridge::instance().callStaticString(HostClassNames::kAdsBridge, method, kStringAnswer, {});
}

// "YES" and nothing else: the SDK answers in upper case without padding, so anything else is
// an advert that is not ready (or an SDK we do not understand, which is the same for us).
bool askYesNo(const char* method) {
    const std::optional<std::string> answer = askAds(method);
    return answer && *answer == "YES";
}

// Truncates toward zero into a Java int. Values that do not fit (a surface size gone wild)
// are clamped instead of overflowing; NaN becomes 0.
int truncateToJavaInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

bool Zentrova::isIconADLoaded() { return askYesNo("isIconLoaded"); }

bool Zentrova::isInterstitalADLoaded() { return askYesNo("isLoadinterstitialAd"); }

int Zentrova::getBannerHeight() {
    const std::optional<std::string> answer = askAds("bannerHeight");
    if (!answer || answer->empty()) return 0;  // not available, or no banner yet
    const std::string& text = *answer;
    long long value = 0;
    size_t digits = 0;
    bool overflow = false;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        if (value > INT_MAX) {
            overflow = true;
            break;
        }
        ++digits;
    }
    if (overflow) {
        pd::logOnce("Zentrova.bannerHeight.overflow", pd::LogLevel::Warning, "host",
                    "banner height answer \"%.40s\" is out of range; using 0", text.c_str());
        return 0;
    }
    if (digits != text.size()) {
        // A unit suffix ("50px") keeps its number; a sign, a blank or letters first give 0.
        pd::logOnce("Zentrova.bannerHeight.garbled", pd::LogLevel::Warning, "host",
                    "banner height answer \"%.40s\" is not a plain number; using %lld", text.c_str(), value);
    }
    return static_cast<int>(value);
}

void Zentrova::showBannerAdsTop() { callAds("bannerAdTop", kNoArguments); }

void Zentrova::hideBannerAds() { callAds("hideBanner", kNoArguments); }

void Zentrova::showInterstitialAds() { callAds("interstitialAd", kNoArguments); }

void Zentrova::showRectangleBanner(int position) {
    callAds("showRectangleBanner", "(I)V", {pd::JavaArg::ofInt(position)});
}

void Zentrova::hideRectangleBanner() { callAds("rectangleBannerHide", kNoArguments); }

void Zentrova::showRewardAds() { callAds("RewardVideoAD", kNoArguments); }

void Zentrova::showMoreApps() { callAds("moreApps", kNoArguments); }

void Zentrova::showIconAd(float x, float y, float width, float height) {
    // Design units (origin bottom-left, y up) to surface pixels (origin top-left, y down), with
    // the exact-fit stretch of the design space: x and y scale independently.
    const pd::Size surface = pd::Director::instance().getSurfaceSize();
    const double surfaceWidth = static_cast<double>(surface.width);
    const double surfaceHeight = static_cast<double>(surface.height);
    const double scaleX = surfaceWidth / kDesignWidth;
    const double scaleY = surfaceHeight / kDesignHeight;
    const double w = static_cast<double>(width);
    const double h = static_cast<double>(height);
    const double left = surfaceWidth / 2.0 + (static_cast<double>(x) - w / 2.0 - kDesignWidth / 2.0) * scaleX;
    const double top = surfaceHeight / 2.0 - (static_cast<double>(y) + h / 2.0 - kDesignHeight / 2.0) * scaleY;
    callAds("showIconAd", "(IIII)V",
            {pd::JavaArg::ofInt(truncateToJavaInt(left)), pd::JavaArg::ofInt(truncateToJavaInt(top)),
             pd::JavaArg::ofInt(truncateToJavaInt(w * scaleX)), pd::JavaArg::ofInt(truncateToJavaInt(h * scaleY))});
}

void Zentrova::hideIconAd() { showIconAd(0.0f, 0.0f, 0.0f, 0.0f); }

void Zentrova::setZentrovaRewardListener(ZentrovaRewardListener* listener) { zentrovaRewardListener = listener; }

void Zentrova::removeZentrovaRewardListener() { zentrovaRewardListener = nullptr; }
