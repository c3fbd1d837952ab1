// View5: the photo studio. The puppy, dressed as the player left it in the dress-up scene,
// asks for one of four backdrops at a time in a shuffled order; a right pick puts that
// backdrop behind it and brings out the camera, which draws the layer without its buttons into
// an off-screen picture, saves it as "screenshot<SNAP>.png" in the writable directory and shows
// it in a frame to share or close. Owned by its scene (the director's); every node member
// points into this layer's tree. Game thread only.
#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "scenes/activities/ActivityScene.h"
#include "scenes/activities/View5Layout.h"

namespace pd {
class FiniteTimeAction;
class SkeletonNode;
class Sprite;
}  // namespace pd

class View5 : public ActivityScene {
public:
    static constexpr int kBackgrounds = View5Layout::kBackgrounds;

    static pd::Scene* createScene();
    static View5* create();
    const char* getClassName() const override { return "View5"; }
    bool init() override;

    /// Stage 0 unlocks touches; stage 1 (a picture was closed) also shows the next request.
    void AllTouchSet(float dt) override;
    /// Draws the layer without its buttons into a picture and saves it as the next SNAP.
    void createScreenshot(float dt) override;
    /// Shows the picture just saved in its frame, over the shade.
    void setFrame(float dt) override;
    /// Fills bgOrder[1..4] with a new order of the backgrounds 1..4 from the system source.
    void GetRand();

    /// "screenshot<n>.png": the bare name of picture `n` in the writable directory.
    static std::string pictureName(int n);
    /// True while the camera button says photo mode (its opacity is not 255).
    bool isPhotoMode() const;

    // --- Nodes -------------------------------------------------------------------------------
    pd::Sprite* backdrop = nullptr;
    pd::Sprite* bgButtons[kBackgrounds + 1] = {};  // from 1
    pd::Sprite* requestBubble = nullptr;
    pd::SkeletonNode* puppy = nullptr;   // its opacity 254: the next button came back once
    pd::Sprite* cameraButton = nullptr;  // its opacity is the mode: 255 normal, 254 photo
    pd::Sprite* photoShade = nullptr;
    pd::Sprite* photoFrame = nullptr;
    pd::Sprite* closeButton = nullptr;  // child of photoFrame
    pd::Sprite* shareButton = nullptr;  // child of photoFrame
    pd::Sprite* flash = nullptr;
    pd::Sprite* photo = nullptr;  // null until the first picture, then reused

    // --- Play state --------------------------------------------------------------------------
    int bgOrder[kBackgrounds + 1] = {};  // from 1: a permutation of 1..4
    int requestIndex = 0;                // 1..4: the entry of bgOrder asked for now
    /// From the moment the picture shows until the close button is tapped: only then do the
    /// frame's share and close buttons answer (the frame stays hittable while it shrinks).
    bool isPhotoShown = false;
    /// Whether the latest picture reached the writable directory (a full or read-only
    /// directory, or a renderer without pixels, leaves it unsaved). The picture is written in
    /// the background from the capture on; this waits for it, and the picture's showing does.
    bool isPictureSaved();

protected:
    friend class ScreenKit;  // createOf() makes it through the screens' creation pattern
    View5();

    bool buildScene() override;
    void touchBegan(pd::Vec2 p) override;

private:
    // Building, in layout order.
    void buildStudio();
    void buildPuppy();
    void buildBackgroundButtons();
    void buildRequestBubble();
    bool allBuilt() const;
    pd::Sprite*& member(View5Layout::Part part);

    // Normal mode.
    /// The bubble grows with the request of bgOrder[requestIndex] while the puppy thinks.
    pd::FiniteTimeAction* showRequest();
    void rightPick(int k);
    void wrongPick();
    /// Every background button waits `wait` s, then slides by `dx` (layer units) in 0.5 s.
    void slideButtons(float wait, float dx);
    /// After `wait` s the puppy plays `animation`, looping.
    void moodLater(float wait, const char* animation);

    // Photo mode.
    void takePicture();
    void photoModeTouch(pd::Vec2 p);
    void sharePicture();
    void closePicture();
    /// The frame shows the picture of `path` from the pixels drawn, held in the texture cache
    /// under that path: no reading back of the file being written, and an older file of that
    /// name never shows.
    void keepPictureShown(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height);
    /// The layer's scales while it is drawn into the camera's picture, so that a design unit
    /// across is `aspect` times one upwards in the picture and the backdrop covers it edge to
    /// edge (the picture is grown about the middle, never shrunk, until it does).
    pd::Vec2 captureScale(float aspect) const;
    /// How much wider than tall a design unit shows on the screen: the layer's squeeze times
    /// the surface's shape against the design's.
    float liveAspect() const;

    std::string shownPicturePath_;     // the picture the photo sprite shows, released when replaced
    std::future<bool> pictureSaving_;  // the latest picture's save while it runs
    bool pictureSaved_ = false;
};
