// View4: the dress-up activity. Two panels slide in from the left: six wardrobe categories,
// three at a time with paging arrows, and the eight items of the category shown. A choice
// dresses the puppy and is kept in DecoItem for the photo studio; a locked item (a visible
// badge) opens a popup that offers a rewarded video, and a watched video unlocks the whole
// category for good. The scene is the rewarded-video listener while a video it asked for
// plays, and takes itself out again when it is destroyed. Owned by its scene (the
// director's); every node member points into this layer's tree. Game thread only.
#pragma once

#include "host/ZentrovaRewardListener.h"
#include "scenes/activities/ActivityScene.h"

namespace pd {
class Ref;
class SkeletonNode;
class Sprite;
class UiButton;
}  // namespace pd

class View4 : public ActivityScene, public ZentrovaRewardListener {
public:
    // The arrays below are numbered from 1 (index 0 is unused), as categories and items are.
    static constexpr int kCategories = 6;
    static constexpr int kItems = 8;

    static pd::Scene* createScene();
    static View4* create();
    const char* getClassName() const override { return "View4"; }
    bool init() override;
    /// Coming back from the leave-level popup: a reward that arrived under it shows.
    void onEnter() override;

    /// Dress-up has no stages and no hints: this only unlocks touches.
    void AllTouchSet(float dt) override;

    /// The popup buttons' callback: acts on a release on the button (type 2) only.
    void OnButtonClickVideoAd(pd::Ref* sender, int type);

    // ZentrovaRewardListener: only a reward does anything.
    void onRewardAdLoaded() override {}
    void onRewardAdFailedToLoad() override {}
    /// Unlocks the whole category the video was asked for, in the store and on screen, and
    /// removes the scene as the listener. The item is not chosen for the player.
    void onUserEarnedReward() override;

    // --- Nodes -------------------------------------------------------------------------------
    pd::SkeletonNode* puppy = nullptr;
    pd::Sprite* backdrop = nullptr;  // besides being drawn, it carries the popup guard and a choice's timers
    pd::Sprite* categoryPanel = nullptr;
    pd::Sprite* itemPanel = nullptr;
    pd::Sprite* pageDownArrow = nullptr;
    pd::Sprite* pageUpArrow = nullptr;
    pd::Sprite* categoryButtons[kCategories + 1] = {};
    pd::Sprite* itemButtons[kCategories + 1][kItems + 1] = {};
    pd::Sprite* lockBadges[kCategories + 1][kItems + 1] = {};  // visible: the item is locked
    pd::UiButton* popupBlocker = nullptr;  // the shade behind the popup; takes every touch while open
    pd::Layer* videoPopup = nullptr;
    pd::UiButton* popupYesButton = nullptr;
    pd::UiButton* popupNoButton = nullptr;

    // --- Play state --------------------------------------------------------------------------
    int nextShown = 0;       // 1 once the next button has been brought in
    int rewardCategory = 0;  // category of the item tapped last
    int popupChoice = 0;     // tag of the popup button pressed last (1 yes, 2 no)

protected:
    friend class ScreenKit;  // createOf() makes it through the screens' creation pattern
    View4();
    ~View4() override;

    bool buildScene() override;
    void touchBegan(pd::Vec2 p) override;

private:
    // Building, in layout order.
    void buildScenery();
    void buildPanels();
    void buildPuppy();
    void startEntrance();
    void buildPopup();
    /// Stores the defaults and shows a badge on every item still locked (none without a
    /// rewarded video loaded in this run).
    void applyUnlockState();
    bool allBuilt() const;

    // Play.
    /// Pages the category panel: `showing` (the first button of the page that comes) in,
    /// the other page out.
    void turnPage(pd::Sprite* pressed, pd::Sprite* dimmed, pd::Sprite* lit, int showing);
    void showCategory(int category);
    void chooseItem(int category, int item);
    void openPopup();
    void closePopup();
    /// Hides the badges of `category`.
    void unlockOnScreen(int category);
};
