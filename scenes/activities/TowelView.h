// TowelView: the towel-drying scene that follows the bath. For now it stands on the activity
// frame with its bathroom background and nothing else, so the bath's next button has somewhere
// to lead; the drying play replaces this class whole. Owned by its scene (the director's).
// Game thread only.
#pragma once

#include "scenes/activities/ActivityScene.h"

class TowelView : public ActivityScene {
public:
    static pd::Scene* createScene();
    static TowelView* create();
    const char* getClassName() const override { return "TowelView"; }

    void AllTouchSet(float dt) override;

protected:
    friend class ScreenKit;  // createOf() makes it through the screens' creation pattern
    TowelView();

    bool buildScene() override;
};
