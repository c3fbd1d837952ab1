/*
 * Checks how fitLayerToBanner shrinks a layer vertically to leave room for an ad banner. Each test
 * sets the height the fake Java host answers and the global surface height, calls the function,
 * then reads back the layer's scale, anchor and position. A vertical scale other than 1 marks a
 * layer as already fitted, so repeated calls are part of what is tested.
 */
#include "scenes/activities/BannerFit.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "state/Globals.h"
#include "tests/game/HostJavaScope.h"

namespace {

constexpr const char* kAds = "org/puppyday/ads/AdsBridge";

class BannerFit : public ::testing::Test {
protected:
    // The position and anchor start away from zero so that any change to them shows.
    void SetUp() override {
        java_.java().setAnswer(kAds, "bannerHeight", "54");
        Device_Resosultion_Height = 1080.0f;
        layer_ = pd::RefPtr<pd::Node>(pd::Node::create());
        layer_->setPosition(30.0f, 40.0f);
        layer_->setAnchorPoint(pd::Vec2{0.5f, 0.5f});
    }
    // Drops the fixture's own reference before draining the pool, so the layer does not outlive
    // its test.
    void TearDown() override {
        layer_ = nullptr;
        pd::AutoreleasePool::instance().drain();
    }
    // Leaves the scale out; callers check that themselves.
    void expectUntouched() {
        EXPECT_FLOAT_EQ(layer_->getPositionX(), 30.0f);
        EXPECT_FLOAT_EQ(layer_->getPositionY(), 40.0f);
        EXPECT_FLOAT_EQ(layer_->getAnchorPoint().y, 0.5f);
    }

    HostJavaScope java_;
    pd::RefPtr<pd::Node> layer_;
};

TEST_F(BannerFit, FreshLayerLosesTheBannerStripAtTheTop) {
    fitLayerToBanner(layer_.get());
    // 54 of 1080 is 5 percent, so the scale is 0.95.
    EXPECT_FLOAT_EQ(layer_->getScaleY(), 1.0f - 54.0f / 1080.0f);
    EXPECT_FLOAT_EQ(layer_->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(layer_->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(layer_->getAnchorPoint().y, 0.0f);
    EXPECT_FLOAT_EQ(layer_->getPositionX(), 30.0f);
    // With anchor and position both at the bottom edge, shrinking frees space only at the top.
    EXPECT_FLOAT_EQ(layer_->getPositionY(), 0.0f);
}

TEST_F(BannerFit, AdjustedLayerIsLeftAlone) {
    fitLayerToBanner(layer_.get());
    const float fitted = layer_->getScaleY();
    java_.java().clearCalls();
    fitLayerToBanner(layer_.get());  // the scenes call it every second
    EXPECT_FLOAT_EQ(layer_->getScaleY(), fitted);

    // 0.8 differs from the 0.95 a refit would give, so a refit would be noticed.
    layer_->setScaleY(0.8f);
    layer_->setPositionY(40.0f);
    fitLayerToBanner(layer_.get());
    EXPECT_FLOAT_EQ(layer_->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(layer_->getPositionY(), 40.0f);
    EXPECT_TRUE(java_.java().calls().empty()) << "no need to ask the SDK";
}

TEST_F(BannerFit, NoBannerYetKeepsScaleOneSoALaterCallTriesAgain) {
    java_.java().setAnswer(kAds, "bannerHeight", "0");
    fitLayerToBanner(layer_.get());
    EXPECT_FLOAT_EQ(layer_->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(layer_->getPositionY(), 0.0f);

    // 108 of 1080 takes off a tenth.
    java_.java().setAnswer(kAds, "bannerHeight", "108");
    fitLayerToBanner(layer_.get());
    EXPECT_FLOAT_EQ(layer_->getScaleY(), 0.9f);
}

TEST_F(BannerFit, UnknownSurfaceHeightChangesNothingAndIsLoggedOnce) {
    Device_Resosultion_Height = 0.0f;
    fitLayerToBanner(layer_.get());
    fitLayerToBanner(layer_.get());
    EXPECT_FLOAT_EQ(layer_->getScaleY(), 1.0f);
    expectUntouched();
    EXPECT_EQ(java_.log().size(), 1u);
}

TEST_F(BannerFit, BannerAsHighAsTheSurfaceChangesNothing) {
    // A scale of 0 or below would make the scene vanish or turn upside down.
    for (const char* height : {"1080", "5000"}) {
        // 1080 would give scale 0, and 5000 about -3.63.
        java_.java().setAnswer(kAds, "bannerHeight", height);
        fitLayerToBanner(layer_.get());
        EXPECT_FLOAT_EQ(layer_->getScaleY(), 1.0f) << height;
    }
    expectUntouched();
    EXPECT_EQ(java_.log().size(), 1u);
}

TEST_F(BannerFit, NullLayerIsIgnored) {
    fitLayerToBanner(nullptr);
    EXPECT_TRUE(java_.java().calls().empty());
}

}  // namespace
