// puppyday: the game in a desktop window. Options: --window WxH, --fullscreen, --data-dir DIR,
// --asset-dir DIR, --mute, --seed N, --ad-slots, --share-dir DIR, --record FILE, --autoplay,
// --first-frame (quits once the first frame is on the screen and prints how long each start-up
// step took: what bench_coldstart reads).
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/base/StartupTimeline.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/DesktopOptions.h"

int main(int argc, char** argv) {
    pd::StartupTimeline::instance().mark("main (process started, libraries loaded)");
    std::vector<std::string> args(argv + 1, argv + argc);
    pd::DesktopOptions options;
    std::string error;
    if (!pd::DesktopOptions::parse(args, options, error)) {
        std::fprintf(stderr, "puppyday: %s\n%s", error.c_str(), pd::DesktopOptions::usage());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(pd::DesktopOptions::usage(), stdout);
        return 0;
    }
    pd::DesktopHost host(options);
    return host.run();
}
