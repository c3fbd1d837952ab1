/*
 * Turns a scene's name into the picture and skeleton files it needs, and hands those lists to the
 * texture and skeleton caches or asks the file system which are still on their way. One constant
 * table drives the scene-based calls: a row names atlas groups and skeleton pages, and the texture
 * cache's picture table expands the groups into file names. No state is kept here, and a scene
 * without a row yields empty lists or no loading.
 */
#include "scenes/ScenePictures.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonDataCache.h"
#include "scenes/SceneRoutes.h"

namespace {

// The loops over both arrays skip null slots and do not stop at them, so a row may fill all three.
struct Row {
    const char* sceneName;
    const char* groups[3];   // atlas page groups, then null
    const char* singles[3];  // skeleton pages, then null
};

// Every screen may show the "common" group's buttons and hints too (the activities' pages hold
// copies of them, drawn from there while the page is drawn); the front screens share "front".
constexpr Row kRows[] = {
    {"HelloWorld", {"title", "front", nullptr}, {"PuppyD.png", nullptr, nullptr}},
    {"LevelScreen", {"map", "front", nullptr}, {"Puppy.png", nullptr, nullptr}},
    {"LoadingScreen", {"front", nullptr, nullptr}, {"Loading.png", nullptr, nullptr}},
    {"View1", {"room", nullptr, nullptr}, {"Puppy.png", nullptr, nullptr}},
    {"View2", {"kitchen", nullptr, nullptr}, {"Puppy.png", nullptr, nullptr}},
    {"View3", {"bath", nullptr, nullptr}, {"Puppy.png", nullptr, nullptr}},
    {"TowelView", {"bath", nullptr, nullptr}, {"Puppy.png", nullptr, nullptr}},
    {"View4", {"dressup", nullptr, nullptr}, {"PuppyD.png", nullptr, nullptr}},
    {"View5", {"photo", nullptr, nullptr}, {"PuppyD.png", nullptr, nullptr}},
    {"View6", {"race", nullptr, nullptr}, {"Side_puppy_1.png", "Side_puppy_2.png", nullptr}},
};

// The match is exact, case included. The row returned lives in the constant table, so the pointer
// stays valid for the whole run.
const Row* findRow(const std::string& sceneName) {
    for (const Row& row : kRows) {
        if (sceneName == row.sceneName) return &row;
    }
    return nullptr;
}

// The single pictures are skeleton pages: their skeletons are parsed ahead with them.
void parseSkeletonsAhead(const Row& row) {
    for (const char* single : row.singles) {
        if (!single) continue;
        const std::string name = single;
        // Only the last extension is cut: "Side_puppy_1.png" gives "Side_puppy_1", hence
        // "Side_puppy_1.json" and "Side_puppy_1.atlas". A skeleton page must therefore share its
        // stem with both files.
        const std::string stem = name.substr(0, name.rfind('.'));
        pd::SkeletonDataCache::instance().preload(stem + ".json", stem + ".atlas");
    }
}

}  // namespace

// Group pages come first, then the group's pictures that stand alone, and the skeleton pages last;
// decodeForBuild reorders this. The "common" group is left out, so callers that need it add it
// themselves.
std::vector<std::string> ScenePictures::picturesOf(const std::string& sceneName) {
    std::vector<std::string> names;
    const Row* row = findRow(sceneName);
    if (!row) return names;
    const pd::PictureTable& table = pd::TextureCache::instance().pictureTable();
    for (const char* group : row->groups) {
        if (!group) continue;
        for (const std::string& page : table.pagesOfGroup(group)) names.push_back(page);
        for (const std::string& alone : table.aloneOfGroup(group)) names.push_back(alone);
    }
    for (const char* single : row->singles) {
        if (single) names.emplace_back(single);
    }
    return names;
}

// For "View1" this is the room group's pictures, Puppy.png, the common pages, then Puppy.json and
// Puppy.atlas.
std::vector<std::string> ScenePictures::filesOf(const std::string& sceneName) {
    const Row* row = findRow(sceneName);
    if (!row) return {};
    std::vector<std::string> files = picturesOf(sceneName);
    const std::vector<std::string> shared = pd::TextureCache::instance().pictureTable().pagesOfGroup("common");
    files.insert(files.end(), shared.begin(), shared.end());
    for (const char* single : row->singles) {
        if (!single) continue;
        const std::string name = single;
        const std::string stem = name.substr(0, name.rfind('.'));
        files.push_back(stem + ".json");
        files.push_back(stem + ".atlas");
    }
    return files;
}

// Zero means nothing is still arriving, but a scene without a row gives zero too.
int ScenePictures::filesArriving(const std::string& sceneName) {
    pd::FileSystem& fs = pd::FileSystem::instance();
    const std::vector<std::string> files = filesOf(sceneName);
    auto arriving = [&](const std::string& file) { return fs.isArriving(file); };
    return static_cast<int>(std::count_if(files.begin(), files.end(), arriving));
}

void ScenePictures::preloadFor(const std::string& sceneName) {
    const Row* row = findRow(sceneName);
    if (!row) return;
    pd::TextureCache& cache = pd::TextureCache::instance();
    cache.preloadGroup("common");
    parseSkeletonsAhead(*row);
    cache.preload(picturesOf(sceneName));
}

void ScenePictures::decodeForBuild(const std::string& sceneName) {
    const Row* row = findRow(sceneName);
    if (!row) return;
    parseSkeletonsAhead(*row);
    // The skeleton pages first: among the largest pictures and last in the list, one would
    // start after the rest and keep the build waiting on it alone. The shared buttons' small
    // page is left to the build: not every screen reads it.
    std::vector<std::string> names = picturesOf(sceneName);
    // For "View6" the two side puppy pages move to the front, and the race pictures follow in
    // their old order.
    std::stable_partition(names.begin(), names.end(), [&](const std::string& name) {
        return std::any_of(std::begin(row->singles), std::end(row->singles),
                           [&](const char* single) { return single && name == single; });
    });
    pd::TextureCache::instance().decodeTogether(names);
}

// Pictures that both scenes list stay loaded: going from "View1" to "View2" keeps Puppy.png. When
// keepFor has no row, nothing is held back.
void ScenePictures::forget(const std::string& sceneName, const std::string& keepFor) {
    const std::vector<std::string> kept = picturesOf(keepFor);
    std::vector<std::string> names;
    for (const std::string& name : picturesOf(sceneName)) {
        if (std::find(kept.begin(), kept.end(), name) == kept.end()) names.push_back(name);
    }
    pd::TextureCache::instance().forgetPreloaded(names);
}

void ScenePictures::preloadPictures(const std::vector<std::string>& names) {
    pd::TextureCache& cache = pd::TextureCache::instance();
    const pd::PictureTable& table = cache.pictureTable();
    std::vector<std::string> files;
    for (const std::string& name : names) {
        const pd::PictureTable::Entry* entry = table.find(name);
        // Flat entries need no file loaded. A name the table does not know is taken as a file of
        // its own.
        if (entry && entry->flat) continue;
        const std::string& file = entry ? entry->page : name;
        // Several pictures can sit on one page, so each page is listed once, in the order first
        // met.
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    cache.preload(files);
}

// A level number without a route loads nothing.
void ScenePictures::preloadForLevel(int levelNo) {
    if (const SceneRoute* route = findSceneRoute(levelNo)) preloadFor(route->sceneName);
}
