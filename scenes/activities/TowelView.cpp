#include "scenes/activities/TowelView.h"

#include "engine/scene/Sprite.h"
#include "kit/GeneratorClass.h"

namespace {

// How the towel scene's frame differs from the others'.
constexpr ActivitySettings kSettings{
    0.7f,                                                // first hint, seconds after creation
    {512.0f, 384.0f},                                    // home button, in the middle
    2,                                                   // z of the home and next buttons
    ActivitySettings::HomeAction::TransitToLevelMap,     // home goes straight to the map
    ActivitySettings::NextRoute::Transit, 5, nullptr,    // next: dress-up through the transit screen
    0.5f,                                                // fade into the transit screen, seconds
    {1100.0f, 512.0f},                                   // where the tapped next button goes
    ActivitySettings::BackKey::LevelMap,                 // the back key leaves for the map
    ActivitySettings::Cover::Background,                 // the bathroom picture is scaled by 1.3
};

}  // namespace

TowelView::TowelView() : ActivityScene(kSettings) {}

pd::Scene* TowelView::createScene() { return createSceneOf<TowelView>(); }

TowelView* TowelView::create() { return createOf<TowelView>(); }

bool TowelView::buildScene() {
    background = Gen.GetSprite(this, 2, "V3BG.png", design({512.0f, 384.0f}), 0);
    if (background) background->setName("background");
    buildHeadUpButtons();
    return background != nullptr;
}

void TowelView::AllTouchSet(float dt) {
    (void)dt;
    isTouchLocked = false;
}
