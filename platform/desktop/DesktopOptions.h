// DesktopOptions: the desktop program's command line. Parsed once in main; a plain value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pd {

struct DesktopOptions {
    int windowWidth = 1280;  // window pixels: 16:9, the shape the game was drawn for
    int windowHeight = 720;
    bool fullscreen = false;
    std::string dataDir;   // writable directory; empty: the user's data directory
    std::string assetDir;  // empty: the build's asset folder
    std::string shareDir;  // where shared pictures are copied; empty: the user's pictures folder
    bool muted = false;
    bool showAdSlots = false;  // outline where the adverts would be
    std::optional<uint32_t> seed;
    std::string recordPath;   // write the session as a replayable scenario; empty: no recording
    bool autoplay = false;    // a child plays the whole game, loop after loop; the mouse is ignored
    bool firstFrame = false;  // quit once the first frame is on the screen and print the start-up timeline
    bool showHelp = false;

    /// Parses `args` (without the program name). Returns false with `error` set on a bad option.
    static bool parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error);
    static const char* usage();
};

}  // namespace pd
