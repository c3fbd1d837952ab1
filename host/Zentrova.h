// Zentrova: the game's bridge to the advertising SDK on the host's Java side. Static operations
// only, no state: each one calls a static method of the SDK's engine-bridge class through the
// installed pd::JavaBridge and converts the answer. Nothing is reported to the caller: an
// unavailable method makes a void call a no-op, a yes/no query false and the banner height 0.
// Game thread only.
#pragma once

#include "host/rectangleBannerPostion.h"

class ZentrovaRewardListener;

class Zentrova {
public:
    Zentrova() = delete;

    /// True only when the SDK answers exactly "YES".
    static bool isIconADLoaded();
    static bool isInterstitalADLoaded();
    /// The top banner's height in surface pixels: the leading decimal digits of the SDK's
    /// answer ("50px" is 50). 0 when the answer starts with anything else (a sign, a blank),
    /// is empty or null, or does not fit an int.
    static int getBannerHeight();

    static void showBannerAdsTop();
    static void hideBannerAds();
    static void showInterstitialAds();
    /// `position` is one of rectangleBannerPostion, passed on as a Java int.
    static void showRectangleBanner(int position);
    static void hideRectangleBanner();
    static void showRewardAds();
    static void showMoreApps();
    /// Places the icon advert over the design-space rectangle of size `width` × `height`
    /// centred on (`x`, `y`); the SDK receives it in surface pixels, origin top-left.
    static void showIconAd(float x, float y, float width, float height);
    /// Sends the empty rectangle at the surface's bottom-left, (0, surface height, 0, 0).
    static void hideIconAd();

    /// Replaces the listener told about rewarded-video events (not owned; null clears it).
    static void setZentrovaRewardListener(ZentrovaRewardListener* listener);
    static void removeZentrovaRewardListener();
};
