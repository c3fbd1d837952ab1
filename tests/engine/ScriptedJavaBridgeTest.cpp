#include "engine/platform/ScriptedJavaBridge.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/TestSupport.h"

namespace {

using pd::JavaArg;
using Answer = pd::ScriptedJavaBridge::Answer;

// Class names use slashes instead of dots, as JNI lookups expect.
constexpr const char* kAds = "com/example/ads/EngineBridge";
constexpr const char* kActivity = "com/example/app/MainActivity";
// JNI notation for a method without parameters that returns a String.
constexpr const char* kStringResult = "()Ljava/lang/String;";

TEST(JavaBridgeTest, WithoutAHostBridgeEveryLookupFailsQuietly) {
    std::unique_ptr<pd::JavaBridge> previous = pd::JavaBridge::setInstance(nullptr);
    pdtest::LogCapture log;
    // instance() still gives a usable reference after nullptr was installed, so callers need no
    // check of their own.
    pd::JavaBridge& bridge = pd::JavaBridge::instance();
    EXPECT_FALSE(bridge.callStaticVoid(kAds, "bannerAdTop", "()V", {}));
    // No value means that the method was not found; a method that was found but returned null
    // would give an empty string.
    EXPECT_EQ(bridge.callStaticString(kAds, "isIconLoaded", kStringResult, {}), std::nullopt);
    // Running without a host is a normal state, so it must not fill the log.
    EXPECT_TRUE(log.lines().empty());
    pd::JavaBridge::setInstance(std::move(previous));
}

TEST(JavaBridgeTest, SetInstanceInstallsAndReturnsThePreviousBridge) {
    auto scripted = std::make_unique<pd::ScriptedJavaBridge>();
    // Taken before the move empties the unique_ptr, and used only to compare identity.
    pd::ScriptedJavaBridge* raw = scripted.get();
    std::unique_ptr<pd::JavaBridge> previous = pd::JavaBridge::setInstance(std::move(scripted));
    EXPECT_EQ(&pd::JavaBridge::instance(), raw);
    // Puts the former bridge back and takes ownership of the scripted one, which is then freed at
    // the end of the test.
    std::unique_ptr<pd::JavaBridge> back = pd::JavaBridge::setInstance(std::move(previous));
    EXPECT_EQ(back.get(), raw);
}

TEST(ScriptedJavaBridgeTest, RecordsEveryCallInOrder) {
    pd::ScriptedJavaBridge bridge;
    // Makes the lookup of this one method fail, so the last call below is recorded as not found.
    bridge.setMissing(kActivity, "Review_Popup");
    bridge.callStaticVoid(kAds, "showIconAd", "(IIII)V",
                          {JavaArg::ofInt(10), JavaArg::ofInt(-20), JavaArg::ofInt(30), JavaArg::ofInt(40)});
    bridge.callStaticString(kAds, "bannerHeight", kStringResult, {});
    bridge.callStaticVoid(kActivity, "shareImage", "(Ljava/lang/String;)V", {JavaArg::ofString("screenshot1.png")});
    bridge.callStaticVoid(kActivity, "Review_Popup", "()V", {});

    const std::vector<pd::ScriptedJavaBridge::Call>& calls = bridge.calls();
    // Stops here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].className, kAds);
    EXPECT_EQ(calls[0].method, "showIconAd");
    EXPECT_EQ(calls[0].signature, "(IIII)V");
    ASSERT_EQ(calls[0].args.size(), 4u);
    EXPECT_EQ(calls[0].args[1].kind, JavaArg::Kind::Int);
    EXPECT_EQ(calls[0].args[1].intValue, -20);
    EXPECT_FALSE(calls[0].returnsString);
    EXPECT_EQ(calls[1].method, "bannerHeight");
    // Tells the two kinds of call apart, since both go into the same list.
    EXPECT_TRUE(calls[1].returnsString);
    // at() throws when the argument is missing, where indexing would read past the end.
    EXPECT_EQ(calls[2].args.at(0).kind, JavaArg::Kind::String);
    EXPECT_EQ(calls[2].args.at(0).stringValue, "screenshot1.png");
    EXPECT_TRUE(calls[2].found);
    EXPECT_FALSE(calls[3].found);  // a failed lookup is recorded too
    EXPECT_EQ(bridge.countCalls(kActivity, "shareImage"), 1u);

    bridge.clearCalls();
    EXPECT_TRUE(bridge.calls().empty());
}

TEST(ScriptedJavaBridgeTest, AnswersFromTheScript) {
    pd::ScriptedJavaBridge bridge;
    bridge.setAnswer(kAds, "isIconLoaded", std::string("YES"));
    bridge.setAnswer(kAds, "bannerHeight", std::string("50px"));
    // Found but returning null, which is not the same as setMissing below: the first reads as an
    // empty string, the second as no value.
    bridge.setAnswer(kAds, "isLoadinterstitialAd", std::nullopt);
    bridge.setMissing(kAds, "moreApps");

    struct Case {
        const char* method;
        std::optional<std::string> stringAnswer;  // no value: lookup failed
    };
    const Case cases[] = {
        {"isIconLoaded", "YES"},      {"bannerHeight", "50px"},
        {"isLoadinterstitialAd", ""},                       // Java null reads as an empty string
        {"moreApps", std::nullopt},   {"notScripted", ""},  // the default: found, returning null
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge.callStaticString(kAds, c.method, kStringResult, {}), c.stringAnswer) << c.method;
    }
    // A missing method fails for void calls as well, while one that is not scripted succeeds under
    // the initial default.
    EXPECT_FALSE(bridge.callStaticVoid(kAds, "moreApps", "()V", {}));
    EXPECT_TRUE(bridge.callStaticVoid(kAds, "bannerAdTop", "()V", {}));
    // The script is per class: the same method name elsewhere is not scripted.
    EXPECT_EQ(bridge.callStaticString(kActivity, "isIconLoaded", kStringResult, {}), "");

    // Removes the entry that marked the method as missing, so the call falls back to the default
    // and succeeds again.
    bridge.clearAnswer(kAds, "moreApps");
    EXPECT_TRUE(bridge.callStaticVoid(kAds, "moreApps", "()V", {}));
    // The default reaches only methods without an entry of their own: hideBanner now fails, while
    // isIconLoaded keeps its scripted answer.
    bridge.setDefaultAnswer(Answer::missing());
    EXPECT_FALSE(bridge.callStaticVoid(kAds, "hideBanner", "()V", {}));
    EXPECT_EQ(bridge.callStaticString(kAds, "isIconLoaded", kStringResult, {}), "YES");
    bridge.setDefaultAnswer(Answer::of("NO"));
    EXPECT_EQ(bridge.callStaticString(kAds, "anything", kStringResult, {}), "NO");
}

TEST(ScriptedJavaBridgeTest, AHookAnswersAtCallTime) {
    pd::ScriptedJavaBridge bridge;
    bridge.setAnswer(kAds, "bannerHeight", std::string("90"));
    int loadChecks = 0;
    // The hook sees each call before the script does. Returning no value passes the call on, and
    // returning an Answer settles it.
    bridge.setHook([&loadChecks](const pd::ScriptedJavaBridge::Call& call) -> std::optional<Answer> {
        if (call.method != "isLoadinterstitialAd") return std::nullopt;  // the script decides
        // The count goes up before the comparison, so calls one and two answer NO and the third
        // YES, like an ad that becomes ready while it is being polled.
        return ++loadChecks >= 3 ? Answer::of("YES") : Answer::of("NO");
    });
    EXPECT_EQ(bridge.callStaticString(kAds, "isLoadinterstitialAd", kStringResult, {}), "NO");
    EXPECT_EQ(bridge.callStaticString(kAds, "isLoadinterstitialAd", kStringResult, {}), "NO");
    EXPECT_EQ(bridge.callStaticString(kAds, "isLoadinterstitialAd", kStringResult, {}), "YES");
    // The hook passes this method on, so the scripted height is returned and loadChecks does not
    // change.
    EXPECT_EQ(bridge.callStaticString(kAds, "bannerHeight", kStringResult, {}), "90");

    bridge.setHook({});
    // With the hook gone and no script entry for this method, the default applies: found,
    // returning null.
    EXPECT_EQ(bridge.callStaticString(kAds, "isLoadinterstitialAd", kStringResult, {}), "");
}

TEST(ScriptedJavaBridgeTest, ACallThatDoesNotFitItsSignatureIsRefused) {
    pd::ScriptedJavaBridge bridge;
    pdtest::LogCapture log;
    EXPECT_FALSE(bridge.callStaticVoid(kAds, "showIconAd", "(IIII)V", {JavaArg::ofInt(1)}));
    EXPECT_FALSE(bridge.callStaticVoid(kAds, "showIconAd", "(IIII)V", {JavaArg::ofInt(1)}));
    // The arguments fit, but the signature returns void while a string is asked for, so the call
    // is refused with no value.
    EXPECT_EQ(bridge.callStaticString(kAds, "isIconLoaded", "()V", {}), std::nullopt);
    // The same mistake was made twice but is logged once, so a call repeated each frame cannot
    // flood the log.
    EXPECT_EQ(log.count("showIconAd"), 1u);
    EXPECT_EQ(log.count("isIconLoaded"), 1u);
    // Refused calls are recorded too, with found set to false, so a test can still see that they
    // were tried.
    EXPECT_EQ(bridge.calls().size(), 3u);
    EXPECT_FALSE(bridge.calls().back().found);
}

TEST(ScriptedJavaBridgeTest, SignatureFits) {
    const std::vector<JavaArg> none;
    const std::vector<JavaArg> oneInt = {JavaArg::ofInt(4)};
    const std::vector<JavaArg> fourInts = {JavaArg::ofInt(0), JavaArg::ofInt(0), JavaArg::ofInt(0), JavaArg::ofInt(0)};
    const std::vector<JavaArg> oneString = {JavaArg::ofString("a")};
    const std::vector<JavaArg> intString = {JavaArg::ofInt(1), JavaArg::ofString("a")};
    // The rows hold references to the argument lists, so the named vectors above must outlive the
    // table.
    const struct {
        const char* signature;
        const std::vector<JavaArg>& args;
        bool returnsString;
        bool fits;
    } cases[] = {
        {"()V", none, false, true},
        {"()Ljava/lang/String;", none, true, true},
        {"()Ljava/lang/String;", none, false, false},
        {"()V", none, true, false},
        {"(I)V", oneInt, false, true},
        {"(IIII)V", fourInts, false, true},
        {"(III)V", fourInts, false, false},
        {"(IIII)V", oneInt, false, false},
        {"(Ljava/lang/String;)V", oneString, false, true},
        {"(Ljava/lang/String;)V", oneInt, false, false},
        {"(ILjava/lang/String;)V", intString, false, true},
        {"(Ljava/lang/Object;)V", oneString, false, false},
        {"(I)VX", oneInt, false, false},
        {"I)V", oneInt, false, false},
        {"", none, false, false},
    };
    for (const auto& c : cases) {
        // The whole text has to match: the number and kinds of arguments, the return type, and
        // nothing left over. (III)V fails for four ints, (I)VX for the extra character, I)V for
        // the missing bracket, and Object is not accepted in place of String.
        EXPECT_EQ(pd::ScriptedJavaBridge::signatureFits(c.signature, c.args, c.returnsString), c.fits)
            << c.signature << " with " << c.args.size() << " argument(s)";
    }
}

}  // namespace
