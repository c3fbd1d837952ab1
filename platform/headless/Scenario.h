// Scenario: a small script of what a player does and what must then be true, run against the
// HeadlessDriver. One command a line; '#' starts a comment. Coordinates are design units and
// times seconds (see the README for the commands). A failed expectation stops the run and
// names its line. Game thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Size.h"

class HeadlessDriver;
struct HeadlessOptions;

class Scenario {
public:
    struct Result {
        bool ok = true;
        int line = 0;          // 1-based line of the failure
        std::string message;   // what failed and why
        int expectations = 0;  // expectations checked
    };

    /// Parses `text`; false with `error` ("line 3: ...") when a line is not a command.
    bool parse(const std::string& text, std::string& error);
    /// The launch settings a scenario may open with (`seed N`, `surface WxH`, before any other
    /// command): a recorded session names the seed and surface it was played with.
    const std::optional<uint32_t>& launchSeed() const { return launchSeed_; }
    const std::optional<pd::Size>& launchSurface() const { return launchSurface_; }
    /// `options` with the scenario's launch settings put over them, as a replay needs them.
    void applyLaunchSettings(HeadlessOptions& options) const;
    /// Runs the commands. Paths of dumps and screenshots are relative to `outputDir`.
    Result run(HeadlessDriver& driver, const std::string& outputDir) const;

private:
    bool parseLaunchSetting(const std::vector<std::string>& words, std::string& error);

    struct Command {
        int line = 0;
        std::vector<std::string> words;
    };
    std::vector<Command> commands_;
    std::optional<uint32_t> launchSeed_;
    std::optional<pd::Size> launchSurface_;
};
