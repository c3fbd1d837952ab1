// ScenePictures: which atlas page groups and skeletons each screen shows, so a screen
// can have the pictures of the screens that may follow it decoded ahead (while the splash, the
// title, a map pick's pause or the transit screen run) and the next scene builds without
// decoding. The groups are those of the asset generator's tools/assets/atlas/groups.txt.
// Stateless (constexpr table); game thread only.
#pragma once

#include <string>
#include <vector>

class ScenePictures {
public:
    /// Asks the texture cache to decode ahead what the screen called `sceneName` shows
    /// ("HelloWorld", "View1", ...). A name the table does not know does nothing.
    static void preloadFor(const std::string& sceneName);
    /// The same for the scene LevelNo `levelNo` names.
    static void preloadForLevel(int levelNo);
    /// Asks the texture cache to decode ahead the files the pictures `names` come from: the
    /// atlas page of a picture on a page, else the picture's own file (flat colours need none).
    static void preloadPictures(const std::vector<std::string>& names);
};
