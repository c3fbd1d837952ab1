// The native methods of the SDK's rewarded-video class. The SDK calls them on the game thread
// (its Java side posts them there) and they hand over to the game's handlers.
#include <jni.h>

#include "host/HostClassNames.h"
#include "host/ZentrovaCallbacks.h"

namespace {

constexpr bool sameName(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}
// The export names below spell this class out (JNI: '/' becomes '_'); renaming it means
// renaming them.
static_assert(sameName(HostClassNames::kRewardedVideo, "org/puppyday/ads/RewardedVideo"),
              "rename the Java_org_puppyday_ads_RewardedVideo_* exports with the class");

}  // namespace

// Declared `static native` in Java; the second parameter (the class) is unused either way.
extern "C" JNIEXPORT void JNICALL Java_org_puppyday_ads_RewardedVideo_ZentrovaOnRewardADLoaded(JNIEnv*, jobject) {
    ZentrovaOnRewardADLoaded();
}

extern "C" JNIEXPORT void JNICALL Java_org_puppyday_ads_RewardedVideo_ZentrovaOnRewardAdFailedToLoad(JNIEnv*, jobject) {
    ZentrovaOnRewardAdFailedToLoad();
}

extern "C" JNIEXPORT void JNICALL Java_org_puppyday_ads_RewardedVideo_ZentrovaOnUserEarnedReward(JNIEnv*, jobject) {
    ZentrovaOnUserEarnedReward();
}
