// The host session the desktop and the web page play through: a person's finger still down
// when the app leaves for the background is cancelled there, once; a second trip there (or
// back) is none; the network's call log is emptied after each frame unless the host keeps it.
#include "platform/session/HostSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/Zentrova.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/record/SessionRecorder.h"
#include "platform/session/SimulatedAdNetwork.h"

namespace {

// A booted game, driven from here through a session of the test's own.
class HostSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.quiet = true;
        driver_ = std::make_unique<HeadlessDriver>(options);
        std::string error;
        ASSERT_TRUE(driver_->boot(error)) << error;
        driver_->advance(0.5);
        recording_ = driver_->dataDir() + "/session.scenario";
    }

    /// The input lines a recorder saw, in order (its closing expectation left out).
    std::vector<std::string> recorded(pd::SessionRecorder& recorder) const {
        recorder.finish();
        std::ifstream in(recording_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            const std::string command = line.substr(0, line.find(' '));
            if (command == "#" || command == "seed" || command == "surface" || command == "expect") continue;
            lines.push_back(command);
        }
        return lines;
    }

    std::unique_ptr<HeadlessDriver> driver_;
    std::string recording_;
};

struct TripCase {
    const char* name;
    bool cancelsFinger;  // a host following a person's finger, or the runner
    bool fingerDown;
    std::vector<std::string> expected;
};
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

class HostSessionTrip : public HostSessionTest, public ::testing::WithParamInterface<TripCase> {};

TEST_P(HostSessionTrip, CancelsAFingerDownOnceAndGoesOnceEachWay) {
    const TripCase& c = GetParam();
    pd::HostSession session({/*keepsHostCalls=*/true, c.cancelsFinger});
    pd::SessionRecorder recorder(recording_, 1, {1024.0f, 768.0f});
    session.setRecorder(&recorder);
    if (c.fingerDown) session.touch(pd::TouchPhase::Began, {100.0f, 100.0f});
    session.enterBackground();
    EXPECT_TRUE(session.inBackground());
    EXPECT_FALSE(c.cancelsFinger && session.fingerDown());
    session.enterBackground();
    session.enterForeground();
    session.enterForeground();
    EXPECT_FALSE(session.inBackground());
    EXPECT_EQ(recorded(recorder), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostSessionTrip,
    ::testing::Values(TripCase{"WindowWithFingerDown", true, true, {"press", "cancel", "background", "foreground"}},
                      TripCase{"WindowWithNoFinger", true, false, {"background", "foreground"}},
                      TripCase{"RunnerWithFingerDown", false, true, {"press", "background", "foreground"}}),
    [](const ::testing::TestParamInfo<TripCase>& p) { return std::string(p.param.name); });

TEST_F(HostSessionTest, AFrameEmptiesTheCallLogUnlessTheHostKeepsIt) {
    for (const bool keeps : {false, true}) {
        pd::HostSession session({keeps, true});
        SimulatedAdNetwork& network = session.installNetwork();
        Zentrova::showBannerAdsTop();
        ASSERT_FALSE(network.getCalls().empty());
        session.frame(HeadlessDriver::kFrame);
        EXPECT_EQ(network.getCalls().empty(), !keeps) << (keeps ? "kept" : "emptied");
    }
    // The driver's own network went with the bridge it was installed in: it runs no more frames.
    driver_.reset();
}

}  // namespace
