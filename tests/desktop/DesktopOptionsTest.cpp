// DesktopOptions: the command line of the desktop program.
#include <gtest/gtest.h>

#include "platform/desktop/DesktopOptions.h"

namespace pd {
namespace {

// Passes the options in one call, so an option that swallowed its neighbour would show up as a
// wrong field.
TEST(DesktopOptions, ReadsEveryOption) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(DesktopOptions::parse({"--window", "1920x1080", "--fullscreen", "--data-dir", "save", "--asset-dir",
                                       "pack", "--mute", "--seed", "4294967295", "--ad-slots", "--share-dir", "shared",
                                       "--record", "session.scenario", "--autoplay", "--first-frame"},
                                      o, error))
        << error;
    EXPECT_EQ(o.windowWidth, 1920);
    EXPECT_EQ(o.windowHeight, 1080);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.dataDir, "save");
    EXPECT_EQ(o.assetDir, "pack");
    EXPECT_TRUE(o.muted);
    EXPECT_TRUE(o.showAdSlots);
    EXPECT_EQ(o.shareDir, "shared");
    EXPECT_EQ(o.recordPath, "session.scenario");
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.firstFrame);
    ASSERT_TRUE(o.seed.has_value());
    // This is 2^32 - 1, the largest unsigned 32-bit value. The refusal test below tries the next
    // number up.
    EXPECT_EQ(*o.seed, 4294967295u);

    // A fresh object, so nothing set by the long command line above can pass for a default.
    DesktopOptions defaults;
    ASSERT_TRUE(DesktopOptions::parse({}, defaults, error));
    EXPECT_EQ(defaults.windowWidth, 1280);  // 16:9, the shape the game was drawn for
    EXPECT_EQ(defaults.windowHeight, 720);
    EXPECT_FALSE(defaults.seed.has_value());
    EXPECT_FALSE(defaults.autoplay);
    EXPECT_FALSE(defaults.firstFrame);
}

// The rows cover a missing value, a size lacking one side, sizes too small, negative or too large,
// seeds out of range or with trailing letters, and an option that parse does not accept.
TEST(DesktopOptions, RefusesBadValues) {
    const std::vector<std::vector<std::string>> bad = {
        {"--window"},          {"--window", "1024"},     {"--window", "x768"},
        {"--window", "10x10"}, {"--window", "-5x700"},   {"--window", "99999x768"},
        {"--seed", "-1"},      {"--seed", "4294967296"}, {"--seed", "12ab"},
        {"--data-dir"},        {"--share-dir"},          {"--record"},
        {"--volume", "3"},
    };
    for (const auto& args : bad) {
        // Names the failing row in the output by its option and, if it has one, its value.
        SCOPED_TRACE(args.empty() ? "" : args[0] + (args.size() > 1 ? " " + args[1] : ""));
        DesktopOptions o;
        // Declared inside the loop, so a message from an earlier row cannot satisfy the check for
        // this one.
        std::string error;
        EXPECT_FALSE(DesktopOptions::parse(args, o, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace pd
