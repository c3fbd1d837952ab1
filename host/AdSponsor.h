// AdSponsor: the game's bridge to the services of the host app's main activity: the store
// rating prompt, the app-open advert, the sponsor video and sharing a saved picture. Static
// operations only, no state; a method the host does not offer makes the call a no-op.
// Game thread only.
#pragma once

#include <string>

class AdSponsor {
public:
    AdSponsor() = delete;

    static void RateGame();
    static void AppOpenMethod();
    static void showVideoSponsorAds();
    /// Offers the picture `fileName` of the writable directory for sharing. Only a bare file
    /// name is passed on (the host resolves it in that directory); anything that could point
    /// elsewhere ("../x.png", "/sdcard/x.png") is refused and logged.
    static void ShareImage(const std::string& fileName);
};
