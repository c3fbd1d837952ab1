// rectangleBannerPostion: the position codes of the SDK's rectangle banner, passed to it as a
// Java int. What each code means on screen is the SDK's business; the game only uses 4.
// A plain value type, usable anywhere.
#pragma once

enum rectangleBannerPostion : int {
    kRectangleBannerTopLeft = 0,
    kRectangleBannerTopCenter = 1,
    kRectangleBannerTopRight = 2,
    kRectangleBannerCenterLeft = 3,
    kRectangleBannerCenter = 4,
    kRectangleBannerCenterRight = 5,
    kRectangleBannerBottomLeft = 6,
    kRectangleBannerBottomCenter = 7,
    kRectangleBannerBottomRight = 8,
};
