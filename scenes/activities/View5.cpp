#include "scenes/activities/View5.h"

#include <algorithm>
#include <iterator>

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SystemRandom.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "host/AdSponsor.h"
#include "host/Zentrova.h"
#include "kit/GeneratorClass.h"
#include "kit/PuppySlots.h"
#include "state/Globals.h"

using pd::Vec2;
using namespace View5Layout;

namespace {

// How this scene's frame differs from the others'.
constexpr ActivitySettings kSettings{
    1.7f,                                      // first hint: once the first bubble has grown
    {960.0f, 690.0f},                          // home button, top right (plus the shift below)
    2,                                         // z of the home and next buttons
    ActivitySettings::HomeAction::LeavePopup,  // home asks before leaving
    ActivitySettings::NextRoute::Transit,
    7,
    nullptr,                                // next: the race through the transit screen
    1.0f,                                   // fade into the transit screen, seconds
    {1100.0f, 512.0f},                      // where the tapped next button goes
    ActivitySettings::BackKey::LeavePopup,  // the back key asks too
    ActivitySettings::Cover::Background,    // the backdrop, scaled by 1.3
    130.0f,                                 // the home button's unscaled shift, as the next button's
};

static_assert(std::size(kButtonY) == View5::kBackgrounds + 1);
static_assert(std::size(kStudio) == 6, "one row per studio member");

constexpr int kDrawAttempts = 64;  // per entry of the shuffle, before taking the first unused number

pd::FiniteTimeAction* call(std::function<void()> f) { return pd::CallFunc::create(std::move(f)); }

/// SCALE_RATIO × 1.1 over 0.5 s and back over 0.5 s, forever: a button asking to be tapped.
pd::Action* pulseForever(float by) {
    return pd::RepeatForever::create(
        pd::Sequence::create({pd::ScaleTo::create(0.5f, SCALE_RATIO * by), pd::ScaleTo::create(0.5f, SCALE_RATIO)}));
}

}  // namespace

// --- Creation --------------------------------------------------------------------------------

View5::View5() : ActivityScene(kSettings) {}

pd::Scene* View5::createScene() { return createSceneOf<View5>(); }

View5* View5::create() { return createOf<View5>(); }

bool View5::init() {
    if (!ActivityScene::init()) return false;
    setTag(kLayerTag);
    return true;
}

std::string View5::pictureName(int n) { return numbered("screenshot%d.png", n); }

bool View5::isPhotoMode() const { return cameraButton && cameraButton->getOpacity() != kLive; }

bool View5::buildScene() {
    GetRand();
    requestIndex = 1;
    backdrop = Gen.GetSprite(this, 2, kFirstBackdrop, design(kBackdropPosition));
    if (backdrop) backdrop->setName("backdrop");
    background = backdrop;
    buildHeadUpButtons();
    buildStudio();
    buildPuppy();
    buildBackgroundButtons();
    buildRequestBubble();
    return allBuilt();
}

bool View5::allBuilt() const {
    // Play reaches every one of these without asking; a node the engine could not make (it
    // runs out of memory, never for a missing picture) fails the creation instead.
    bool built = backdrop && homeButton && nextButton && requestBubble && puppy && cameraButton && photoShade &&
                 photoFrame && closeButton && shareButton && flash;
    for (int k = 1; k <= kBackgrounds; ++k) built = built && bgButtons[k];
    if (!built) pd::log(pd::LogLevel::Error, "View5", "the studio could not be built");
    return built;
}

pd::Sprite*& View5::member(Part part) {
    switch (part) {
        case Part::Camera: return cameraButton;
        case Part::Shade: return photoShade;
        case Part::Frame: return photoFrame;
        case Part::Close: return closeButton;
        case Part::Share: return shareButton;
        case Part::Flash: break;
    }
    return flash;
}

void View5::buildStudio() {
    const Vec2 centre{visibleSize.width * 0.5f, visibleSize.height * 0.5f};
    for (const StudioRow& row : kStudio) {
        pd::Node* parent = row.onFrame ? static_cast<pd::Node*>(photoFrame) : this;
        if (!parent) continue;
        Vec2 at = row.position;
        switch (row.place) {
            case Place::Design: at = design(row.position); break;
            case Place::Column:
                at = {row.position.x * SCALE_RATIO_X + row.shiftX, row.position.y * SCALE_RATIO_Y};
                break;
            case Place::VisibleCentre: at = centre; break;
            case Place::Unscaled: break;
        }
        pd::Sprite* sprite = Gen.GetSprite(parent, row.scaleMode, row.picture, at, row.z);
        if (sprite) sprite->setName(row.name);
        member(row.part) = sprite;
    }
    if (cameraButton) {
        cameraButton->setVisible(false);
        cameraButton->runAction(pulseForever(kCameraPulse));
    }
    if (photoShade) {
        photoShade->setScale(photoShade->getScaleX() * kShadeScale, photoShade->getScaleY() * kShadeScale);
        photoShade->setVisible(false);
    }
    if (flash) flash->setOpacity(0);
}

void View5::buildPuppy() {
    puppy = pd::SkeletonNode::createWithFiles("PuppyD.json", "PuppyD.atlas", 1.0f);
    if (!puppy) return;
    puppy->setScale(SCALE_RATIO_X, SCALE_RATIO_Y);
    puppy->setPosition(design(kPuppyPosition));
    addChild(puppy, 0);
    puppy->setName("puppy");
    puppy->setAnimation(0, "Idle_EB", true);
    // Dressed as the player left the dress-up scene: the last choice of each category.
    PuppySlots::hideWardrobe(puppy);
    for (int k = 1; k <= PuppySlots::kCategories; ++k) {
        if (DecoItem[k] != 0) PuppySlots::wear(puppy, k, DecoItem[k]);
    }
}

void View5::buildBackgroundButtons() {
    for (int k = 1; k <= kBackgrounds; ++k) {
        bgButtons[k] = Gen.GetSprite(this, 2, numbered("V5BGBtn_%d.png", k), design(kButtonsMadeAt));
        if (!bgButtons[k]) continue;
        bgButtons[k]->setPosition(kButtonColumnX * SCALE_RATIO_X + kButtonColumnShiftX, kButtonY[k] * SCALE_RATIO_Y);
        bgButtons[k]->setName(numbered("bgButtons%d", k));
    }
}

void View5::buildRequestBubble() {
    requestBubble = Gen.GetSprite(this, 2, numbered("V5BGP_%d.png", bgOrder[requestIndex]), design(kBubblePosition));
    if (!requestBubble) return;
    requestBubble->setName("requestBubble");
    requestBubble->setScale(SCALE_RATIO * 0.0f);
    requestBubble->runAction(pd::Sequence::create({pd::DelayTime::create(kFirstRequestWait), showRequest()}));
}

pd::FiniteTimeAction* View5::showRequest() {
    return pd::Sequence::create({call([this] { puppy->setAnimation(0, "Think", true); }),
                                 call([] { playSound("inout2.mp3"); }),
                                 pd::EaseBackOut::create(pd::ScaleTo::create(kBubbleGrow, SCALE_RATIO))});
}

void View5::GetRand() {
    // Each entry is the first draw, (value AND 3) + 1, that no earlier entry holds. A source
    // that keeps repeating itself cannot stall the studio: after enough draws the entry takes
    // the smallest number still free, so the order is always a permutation.
    auto draw = [] { return static_cast<int>(pd::SystemRandom::next() & 3u) + 1; };
    bool taken[kBackgrounds + 1] = {};
    for (int i = 1; i <= kBackgrounds; ++i) {
        int n = draw();
        for (int attempt = 1; taken[n] && attempt < kDrawAttempts; ++attempt) n = draw();
        if (taken[n]) {
            n = 1;
            while (taken[n]) ++n;
        }
        bgOrder[i] = n;
        taken[n] = true;
    }
}

// --- Hints -----------------------------------------------------------------------------------

void View5::AllTouchSet(float dt) {
    (void)dt;
    switch (stage) {
        case 0: isTouchLocked = false; break;
        case 1:
            isTouchLocked = false;
            requestBubble->setTexture(numbered("V5BGP_%d.png", bgOrder[requestIndex]));
            requestBubble->runAction(showRequest());
            break;
        default: break;
    }
}

// --- Normal mode -----------------------------------------------------------------------------

void View5::touchBegan(Vec2 p) {
    if (isPhotoMode()) {
        photoModeTouch(p);
        return;  // photo mode takes no other touches
    }
    // The home and next buttons were the frame's; the camera comes first of the scene's.
    if (cameraButton->isVisible() && inside(cameraButton, p)) takePicture();
    bool onBackdrop = false;
    for (int k = 1; k <= kBackgrounds; ++k) onBackdrop = onBackdrop || inside(bgButtons[k], p);
    if (!onBackdrop && !(cameraButton->isVisible() && inside(cameraButton, p))) letPuppyAnswer(puppy, p);
    for (int k = 1; k <= kBackgrounds; ++k) {
        if (!inside(bgButtons[k], p) || isTouchLocked) continue;
        if (k == bgOrder[requestIndex]) {
            rightPick(k);
        } else {
            wrongPick();
        }
        stage = 0;
        scheduleAllTouchSet(kPickRearm);
    }
}

void View5::rightPick(int k) {
    playSound("YeahYeah.mp3");
    backdrop->setTexture(numbered("V5BG_%d.png", k));
    playSound("Click1.mp3");
    backdrop->runAction(pd::Sequence::create({pd::DelayTime::create(kVoiceWait), call([] { playVoiceLine(); })}));
    slideButtons(kButtonsLeaveWait, -kButtonsAway * SCALE_RATIO_X);
    requestBubble->runAction(pd::ScaleTo::create(kBubbleShrink, 0.0f));
    isTouchLocked = true;
    if (requestIndex == kBackgrounds) {
        GetRand();
        requestIndex = 1;
    } else {
        ++requestIndex;
    }
    cameraButton->setVisible(true);
    if (nextButton->getTag() != 1) {
        nextButton->setTag(1);  // the first right pick of the visit brings the next button in
        revealNextButton(kNextRevealWait);
    }
    puppy->setAnimation(0, "Yeah", false);
    moodLater(kMoodWait, "Happy_EB");
}

void View5::wrongPick() {
    isTouchLocked = true;
    playSound("NoNo.mp3");
    playSound("Click1.mp3");
    puppy->setAnimation(0, "Tap", false);
    moodLater(kMoodWait, "Think");
}

void View5::slideButtons(float wait, float dx) {
    for (int k = 1; k <= kBackgrounds; ++k) {
        bgButtons[k]->runAction(
            pd::Sequence::create({pd::DelayTime::create(wait), pd::MoveBy::create(kButtonsSlide, Vec2{dx, 0.0f})}));
    }
}

void View5::moodLater(float wait, const char* animation) {
    backdrop->runAction(pd::Sequence::create(
        {pd::DelayTime::create(wait), call([this, animation] { puppy->setAnimation(0, animation, true); })}));
}

// --- The camera ------------------------------------------------------------------------------

void View5::takePicture() {
    cameraButton->setOpacity(kTapped);  // photo mode
    // Nothing may lead away between the tap and the closed photo: the popup would suspend the
    // studio in the middle of the picture.
    holdHeadUpButtons(true);
    playSound("nextClick.mp3");
    scheduleOnce(&ActivityScene::createScreenshot, 0.0f);
}

void View5::createScreenshot(float dt) {
    (void)dt;
    if (Zentrova::getBannerHeight() != 0) {
        Zentrova::hideBannerAds();  // and nothing in the studio shows it again
        setScaleX(kSqueeze);
    }
    pd::RenderTarget* target = pd::RenderTarget::create(kCaptureWidth, kCaptureHeight);
    if (target) {
        const pd::Size window = pd::Director::instance().getWinSize();
        target->setPosition(window.width * 0.5f, window.height * 0.5f);
    }
    for (pd::Sprite* node : {flash, homeButton, cameraButton, nextButton}) node->setVisible(false);
    // The background buttons have slid out of view, but the capture is wider than the screen
    // and would show them at its edge: the picture holds only what the child sees.
    for (int k = 1; k <= kBackgrounds; ++k) bgButtons[k]->setVisible(false);

    ++SNAP;
    const std::string name = pictureName(SNAP);
    isPictureSaved();  // an earlier picture's file is complete first
    pictureSaved_ = false;
    // Two pictures of the same moment. The saved one shows the scene as the screen did, the
    // puppy as wide as the child saw it. The one shown in the frame holds the layer's own
    // proportions, since the frame shows it inside the squeezed layer like everything else.
    const pd::Vec2 liveScale{getScaleX(), getScaleY()};
    const pd::Vec2 livePosition = getPosition();
    const pd::Vec2 middle = convertToWorldSpace(kPhotoCentre);  // where the target stands
    auto drawAt = [&](pd::Vec2 scale) {
        // Scaled about the layer's middle, which stays where the target is centred.
        setScale(scale.x, scale.y);
        setPosition(livePosition);
        setPosition(livePosition + (middle - convertToWorldSpace(kPhotoCentre)));
        // Cleared opaque: the backdrop covers the whole capture, and a photo known to be opaque
        // hides what lies under its frame (a renderer that only counts keeps its clear colour).
        if (target && target->begin(pd::Color4F{0.0f, 0.0f, 0.0f, 1.0f})) {
            target->drawNode(this);
            target->end();
        }
    };
    drawAt(captureScale(liveAspect()));
    const std::string path = pd::FileSystem::instance().getWritablePath() + name;
    if (!target || !target->hasDrawnPicture()) {
        pd::Renderer* renderer = pd::Director::instance().getRenderer();
        pd::log(pd::LogLevel::Info, "View5", "no picture could be drawn (renderer: %s): %s is not saved",
                renderer ? renderer->describe().c_str() : "none", name.c_str());
    } else {
        // Encoding the picture takes longer than a frame: it is written meanwhile, and known to
        // be written when it shows.
        pictureSaving_ = target->saveToFileInBackground(name);  // takes its own copy of the pixels
    }
    drawAt(captureScale(1.0f));
    setScale(liveScale.x, liveScale.y);
    setPosition(livePosition);
    keepPictureShown(path, target ? target->getPixels() : std::vector<uint8_t>(), kCaptureWidth, kCaptureHeight);

    for (int k = 1; k <= kBackgrounds; ++k) bgButtons[k]->setVisible(true);
    homeButton->setVisible(true);
    nextButton->setVisible(true);
    flash->setVisible(true);  // the camera stays hidden until the next right pick
    flash->setOpacity(kFlashOpacity);
    flash->runAction(pd::Sequence::create({pd::DelayTime::create(kFlashHold), pd::FadeTo::create(kFlashFade, 0)}));
    scheduleOnce(&ActivityScene::setFrame, kFrameWait);
}

float View5::liveAspect() const {
    const pd::Director& director = pd::Director::instance();
    const pd::Size surface = director.getSurfaceSize();
    const pd::Size design = director.getDesignResolutionSize();
    const float squeeze = getScaleY() > 0.0f ? getScaleX() / getScaleY() : 1.0f;
    if (surface.width <= 0.0f || surface.height <= 0.0f || design.width <= 0.0f || design.height <= 0.0f)
        return squeeze;
    return squeeze * (surface.width / surface.height) / (design.width / design.height);
}

pd::Vec2 View5::captureScale(float aspect) const {
    // The picture is centred on the layer's middle (its anchor), where the target stands.
    const pd::Rect cover = background->getBoundingBox();
    const float halfWide = std::min(kPhotoCentre.x - cover.getMinX(), cover.getMaxX() - kPhotoCentre.x);
    const float halfHigh = std::min(kPhotoCentre.y - cover.getMinY(), cover.getMaxY() - kPhotoCentre.y);
    if (halfWide <= 0.0f || halfHigh <= 0.0f || aspect <= 0.0f) return {aspect, 1.0f};
    const float grow = std::max({1.0f, 0.5f * kCaptureWidth / (halfWide * aspect), 0.5f * kCaptureHeight / halfHigh});
    return {aspect * grow, grow};
}

bool View5::isPictureSaved() {
    if (pictureSaving_.valid()) {
        pictureSaved_ = pictureSaving_.get();
        if (pictureSaved_) {
            // Written: the picture held in memory can be read again from its file, so the GPU's
            // copy is enough once uploaded.
            const std::string path = pd::FileSystem::instance().getWritablePath() + pictureName(SNAP);
            pd::TextureCache& cache = pd::TextureCache::instance();
            if (cache.contains(path)) cache.getTexture(path)->setReloadable(true);
        } else {
            pd::log(pd::LogLevel::Warning, "View5",
                    "%s could not be saved in the writable directory; showing it unsaved", pictureName(SNAP).c_str());
        }
    }
    return pictureSaved_;
}

void View5::keepPictureShown(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height) {
    // The frame shows the picture by its file's path; the cache holds what was drawn (or a
    // clear picture when nothing was) under that path.
    std::vector<uint8_t> shown = pixels;
    if (shown.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        shown.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
    }
    bool opaque = !shown.empty();
    for (size_t i = 3; i < shown.size() && opaque; i += 4) opaque = shown[i] == 255;
    pd::Texture* texture = pd::Texture::createWithPixels(path, width, height, std::move(shown));
    if (texture && opaque) texture->setParts({{0, 0, width, height, true}});  // drawn without blending
    if (texture) {
        pd::TextureCache::instance().addTexture(path, texture);
    } else {
        pd::TextureCache::instance().removeTexture(path);
    }
}

void View5::setFrame(float dt) {
    (void)dt;
    isPictureSaved();  // the file is complete when its picture shows
    photoShade->setVisible(true);
    playSound("CameraSound.mp3");
    const std::string path = pd::FileSystem::instance().getWritablePath() + pictureName(SNAP);
    if (!photo) {
        photo = pd::Sprite::create(path);
        if (!photo) {
            pd::log(pd::LogLevel::Error, "View5", "the photo could not be shown");
            closePicture();
            return;
        }
        photo->setName("photo");
        addChild(photo, kPhotoZ);
    } else {
        photo->setTexture(path);
    }
    // One picture at a time stays in memory: the one shown.
    if (!shownPicturePath_.empty() && shownPicturePath_ != path)
        pd::TextureCache::instance().removeTexture(shownPicturePath_);
    shownPicturePath_ = path;

    for (pd::Sprite* node : {photo, photoFrame}) {
        node->setPosition(kPhotoCentre);
        node->stopAllActions();
        node->setScale(kPhotoStartScale);
        node->runAction(pd::EaseBounceOut::create(pd::ScaleTo::create(kPhotoGrow, kPhotoScale)));
    }
    isPhotoShown = true;
}

// --- Photo mode ------------------------------------------------------------------------------

void View5::photoModeTouch(Vec2 p) {
    if (!photo || !isPhotoShown) return;
    const Vec2 inFrame = photoFrame->convertToNodeSpace(convertToWorldSpace(p));
    if (inside(shareButton, inFrame)) {
        sharePicture();
    } else if (inside(closeButton, inFrame)) {
        closePicture();
    }
}

void View5::sharePicture() {
    playSound("nextClick.mp3");
    Gen.PressButton(shareButton, 1.0f);
    // The bare name: the host finds the file in the writable directory itself.
    if (!isPictureSaved()) {
        pd::log(pd::LogLevel::Info, "View5", "sharing %s, which was not saved: the host will not find it",
                pictureName(SNAP).c_str());
    }
    AdSponsor::ShareImage(pictureName(SNAP));
}

void View5::closePicture() {
    isPhotoShown = false;
    photoShade->setVisible(false);
    cameraButton->runAction(pd::Sequence::create(
        {pd::DelayTime::create(kCloseWait), pd::FadeIn::create(0.0f), call([this] { holdHeadUpButtons(false); })}));
    stage = 1;
    scheduleAllTouchSet(kCloseWait);
    playSound("closecamera.mp3");
    slideButtons(kCloseWait, kButtonsAway * SCALE_RATIO_X);
    if (requestIndex == kBackgrounds && puppy->getOpacity() == kLive) {
        // The third pick of this order was just photographed: the next button calls once more.
        puppy->setOpacity(kTapped);
        revealNextButton(kCloseWait);
    }
    for (pd::Sprite* node : {photo, photoFrame}) {
        if (node) node->runAction(pd::EaseBackIn::create(pd::ScaleTo::create(kPhotoShrink, 0.0f)));
    }
}
