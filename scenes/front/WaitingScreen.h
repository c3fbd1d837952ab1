// WaitingScreen: the small screen that stands in for a screen whose files are still on their
// way (a browser page streams the assets in while the game runs): the splash's background and
// bar, which fills as the files arrive, then the screen itself. Never an error, never shown on
// a host that has every file. Owned by its scene (the director's); game thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"
#include "scenes/SceneRoutes.h"

namespace pd {
class ProgressTimer;
class Scene;
}  // namespace pd

class WaitingScreen : public pd::Layer {
public:
    /// Seconds between two looks at what has arrived.
    static constexpr float kLookEvery = 0.1f;

    /// A new scene of the screen `sceneName` (made by `create`) when its files are all here,
    /// else a waiting screen that opens it once they are. Null only when `create` gives null.
    static pd::Scene* sceneOrWait(const std::string& sceneName, const std::function<pd::Scene*()>& create);
    /// The same for the scene LevelNo `levelNo` names (null, logged by the routes, when it
    /// names none).
    static pd::Scene* sceneForLevelOrWait(int levelNo);

    const char* getClassName() const override { return "WaitingScreen"; }
    bool init() override;

    /// The bar's percentage: the share of the awaited screen's files that has arrived.
    float percentage() const;
    const std::string& awaited() const { return sceneName_; }

protected:
    friend class ScreenKit;
    WaitingScreen() = default;

private:
    static WaitingScreen* create(const std::string& sceneName, std::function<pd::Scene*()> factory);
    void look(float dt);

    std::string sceneName_;
    std::function<pd::Scene*()> factory_;
    int total_ = 0;
    pd::ProgressTimer* bar_ = nullptr;
};
