// GameApplication: the game's application object. The app-init hook makes the one instance
// (held by a single-owner holder until process exit); the host then asks it for the surface
// attributes, tells it when launching has finished and when the app goes to the background
// and comes back. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "state/Globals.h"

namespace pd {
class Node;
class Scene;
}  // namespace pd

class GameApplication : public pd::Application {
public:
    GameApplication();
    ~GameApplication() override;

    /// Sets up the design space, the scale ratios and the background music, and runs the
    /// first scene. Returns true.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop and leaves every sound paused.
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop; sounds stay paused.
    void applicationWillEnterForeground() override;
    /// 8-bit RGBA, 24-bit depth, 8-bit stencil, no multisampling; the first scene's pictures
    /// start decoding on a worker meanwhile.
    void initGLContextAttrs() override;

    /// Shrinks an activity's root layer from the top to make room for the top banner.
    static void GetBannerHeight(pd::Node* layer);

    /// The live instance made by the app-init hook, or null.
    static GameApplication* instance();

    /// The shared globals as dumps report them, and setting one as a scene before the next
    /// one would (tests, runners): see state/Globals.h.
    using GlobalValue = ::GlobalValue;
    static std::vector<GlobalValue> describeGlobals();
    static std::string setGlobal(const std::string& name, const std::vector<int>& values);
    /// A new scene of the screen called `name` ("HelloWorld", "LevelScreen", "View1",
    /// "TowelView"...), as the transit loading screen or the button before it would open it;
    /// null for a name no route knows (tests, runners).
    static pd::Scene* createSceneNamed(const std::string& name);
    /// The name the screen of `scene` goes by, the one createSceneNamed takes ("HelloWorld");
    /// "" for null.
    static std::string sceneName(const pd::Scene* scene);
    /// What is wrong with the scene stack, or "" when it is sane (the game's rules, in
    /// scenes/StackRules.h; the runner's `expect sane` and the monkey check them).
    static std::string sceneStackProblem();
    /// Puts the shared globals back to their values at load, as a new process would see them
    /// (hosts that launch the game more than once per process: tests and the headless runner).
    static void resetSharedState();
};
