// ScenePictures: which atlas page groups and skeletons each screen shows, so a screen
// can have the pictures of the screens that may follow it decoded ahead (while the splash, the
// title, a map pick's pause or the transit screen run) and the next scene builds without
// decoding, and a screen reached with nothing decoded ahead has its own decoded side by side.
// The groups are those of the asset generator's tools/assets/atlas/groups.txt. Stateless
// (constexpr table); game thread only.
#pragma once

#include <string>
#include <vector>

class ScenePictures {
public:
    /// Asks the texture cache to decode ahead what the screen called `sceneName` shows
    /// ("HelloWorld", "View1", ...). A name the table does not know does nothing.
    static void preloadFor(const std::string& sceneName);
    /// Has what the screen `sceneName` shows decoded now, side by side, and its skeletons
    /// parsed: a screen calls it as it starts building, so one reached with nothing decoded
    /// ahead waits about as long as its largest picture takes, not for all of them in a row.
    /// What was decoded ahead stays as it is. A name the table does not know does nothing.
    static void decodeForBuild(const std::string& sceneName);
    /// The same for the scene LevelNo `levelNo` names.
    static void preloadForLevel(int levelNo);
    /// Forgets what was decoded or kept ahead for the screen `sceneName`, which will not come
    /// after all, except what the screen `keepFor` shows too (and the buttons every screen
    /// shows).
    static void forget(const std::string& sceneName, const std::string& keepFor = "");
    /// Asks the texture cache to decode ahead the files the pictures `names` come from: the
    /// atlas page of a picture on a page, else the picture's own file (flat colours need none).
    static void preloadPictures(const std::vector<std::string>& names);

    /// The asset files the screen `sceneName` reads as it is built: its pictures, the shared
    /// buttons' pages and its skeletons' data and atlases. Empty for a name the table does not
    /// know.
    static std::vector<std::string> filesOf(const std::string& sceneName);
    /// How many of filesOf(`sceneName`) are still on their way (a host streaming its assets in);
    /// 0 on a host that has them all.
    static int filesArriving(const std::string& sceneName);

private:
    /// The pictures the screen shows: its groups' pages and large single pictures, and its
    /// skeletons' pages ("common" left out). Empty for a name the table does not know.
    static std::vector<std::string> picturesOf(const std::string& sceneName);
};
