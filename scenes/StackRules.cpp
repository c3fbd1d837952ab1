/*
 * Inspects the director's scene stack and describes the first broken rule it meets, changing
 * nothing. The shape of the stack is checked even during a transition; which scenes run, and the
 * music, only once it is over.
 */
#include "scenes/StackRules.h"

#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/SceneRoutes.h"
#include "scenes/activities/ActivityScene.h"
#include "scenes/front/Ad_Popup.h"

namespace {

/// The layer of `scene` that is a T, or null.
template <class T>
const T* screenAs(const pd::Scene* scene) {
    // The cast also accepts classes derived from T, so asking for ActivityScene finds any
    // activity. The scene must not be null.
    for (const auto& child : scene->getChildren()) {
        if (const T* layer = dynamic_cast<const T*>(child.get())) return layer;
    }
    return nullptr;
}

}  // namespace

std::string sceneStackProblem() {
    const pd::Director& director = pd::Director::instance();
    if (director.isEndRequested()) return "";
    const std::vector<pd::Scene*> stack = director.getSceneStack();
    if (stack.empty()) return director.getFrameCount() == 0 ? "" : "no scene runs";  // the first waits a frame
    std::string names;
    for (const pd::Scene* s : stack) names += (names.empty() ? "" : " ") + screenName(s);
    const std::string where = " (stack: " + names + ")";
    int popups = 0;
    for (size_t i = 0; i < stack.size(); ++i) {
        if (screenName(stack[i]) != "Ad_Popup") continue;
        ++popups;
        if (i + 1 != stack.size()) return "a leave popup is not on top" + where;
        // Testing i == 0 first keeps the unsigned i - 1 from wrapping when the popup is at the
        // bottom.
        if (i == 0 || !screenAs<ActivityScene>(stack[i - 1])) return "a leave popup is not over an activity" + where;
    }
    if (popups > 1) return std::to_string(popups) + " leave popups" + where;
    // With no popup, only a single scene may be on the stack; two activities stacked directly end
    // here.
    if (stack.size() > 1 && popups == 0) return "scenes are suspended under no popup" + where;
    if (director.isInTransition()) return "";
    if (!stack.back()->isRunning()) return "the top scene is not running" + where;
    for (size_t i = 0; i + 1 < stack.size(); ++i) {
        if (stack[i]->isRunning()) return "a suspended scene still runs" + where;
    }
    // An answered popup is exempt, so music may already play while it is still on top.
    if (const Ad_Popup* popup = screenAs<Ad_Popup>(stack.back()); popup && !popup->isAnswered()) {
        for (const auto& sound : pd::AudioEngine::instance().activeSounds()) {
            if (sound.file == "BGFSSound.mp3" && sound.state == pd::AudioEngine::State::Playing) {
                return "the music plays under the leave popup" + where;
            }
        }
    }
    return "";
}
