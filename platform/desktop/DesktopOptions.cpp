/*
 * Walks the arguments once from left to right and writes each recognised option straight into the
 * caller's struct, so a field whose option is absent keeps its default and a repeated option keeps
 * its last value. Parsing stops at the first bad argument with `error` set, and the options before
 * it have already been stored by then. Numbers go through one strict helper that takes plain
 * decimal digits only.
 */
#include "platform/desktop/DesktopOptions.h"

#include <cerrno>
#include <cstdlib>

namespace pd {
namespace {

// The digit check comes first because strtoul alone accepts leading spaces and signs, and would
// turn "-1" into a huge number. errno is cleared beforehand since strtoul reports overflow through
// it and leaves an old value in place on success.
bool parseUnsigned(const std::string& text, unsigned long max, unsigned long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoul(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' && value <= max;
}

}  // namespace

const char* DesktopOptions::usage() {
    return "usage: puppyday [--window WxH] [--fullscreen] [--data-dir DIR] [--asset-dir DIR] [--mute] [--seed N]\n"
           "                [--ad-slots] [--share-dir DIR] [--record FILE] [--autoplay] [--first-frame]\n";
}

bool DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances `i` past the value it takes, so the outer loop does not read that value as an
        // option.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--window") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            unsigned long w = 0, h = 0;
            // "1280x720" splits at index 4 into "1280" and "720". "1280x" fails on its empty
            // height, and "1x2x3" fails because the second part still holds an x.
            if (x == std::string::npos || !parseUnsigned(v.substr(0, x), 16384, w) ||
                !parseUnsigned(v.substr(x + 1), 16384, h) || w < 64 || h < 64) {
                error = "--window wants WIDTHxHEIGHT, each 64..16384 (got \"" + v + "\")";
                return false;
            }
            out.windowWidth = static_cast<int>(w);
            out.windowHeight = static_cast<int>(h);
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--asset-dir") {
            if (!value(out.assetDir)) return false;
        } else if (a == "--share-dir") {
            if (!value(out.shareDir)) return false;
        } else if (a == "--record") {
            if (!value(out.recordPath)) return false;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--first-frame") {
            out.firstFrame = true;
        } else if (a == "--mute") {
            out.muted = true;
        } else if (a == "--ad-slots") {
            out.showAdSlots = true;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            unsigned long seed = 0;
            if (!parseUnsigned(v, 0xFFFFFFFFul, seed)) {
                error = "--seed wants a number 0..4294967295 (got \"" + v + "\")";
                return false;
            }
            // The limit passed above keeps this cast lossless where unsigned long has 64 bits.
            out.seed = static_cast<uint32_t>(seed);
        } else if (a == "--help" || a == "-h") {
            out.showHelp = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace pd
