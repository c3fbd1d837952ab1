// The Java classes of the host app that the game calls and that call back into the library.
// Written once here: the bridges look the classes up by these names, and the native callbacks
// in platform/android/ are exported under the JNI names that follow from them.
#pragma once

namespace HostClassNames {

/// The advertising SDK's engine-bridge class: static methods for banners, interstitials, the
/// rectangle banner, the icon advert, rewarded video and more apps.
constexpr const char* kAdsBridge = "org/puppyday/ads/AdsBridge";
/// The SDK's rewarded-video class, which declares the three native callbacks.
constexpr const char* kRewardedVideo = "org/puppyday/ads/RewardedVideo";
/// The host app's main activity: rating prompt, app-open advert, sponsor video, sharing.
constexpr const char* kHostActivity = "org/puppyday/app/PuppyDayActivity";

}  // namespace HostClassNames
