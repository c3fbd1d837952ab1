// Generated skeleton files and an in-memory file system for the skeleton and particle
// benchmarks: a rig of `slots` slots on a bone chain with a few keyed animations, its atlas,
// and a small emitter, so the figures do not depend on the game's assets.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "tests/support/MemoryFileSystem.h"

namespace pdbench {

// Writes the atlas as text: a page header, then `regions` entries named part0 upwards, the names
// generatedSkeleton gives its attachments.
inline std::string generatedAtlas(int regions) {
    std::string out = "\nbench.png\nsize: 1024,1024\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    char line[160];
    for (int i = 0; i < regions; ++i) {
        // Cells are 50 by 40, twenty to a row, so part23 lies at 150, 40. A rotated region takes
        // 30 by 40 on the page and still fits its cell. The 1024 page holds 25 such rows, 500
        // regions.
        std::snprintf(
            line, sizeof line,
            "part%d\n  rotate: %s\n  xy: %d, %d\n  size: 40, 30\n  orig: 48, 32\n  offset: 4, 1\n  index: -1\n", i,
            i % 7 == 0 ? "true" : "false", (i % 20) * 50, (i / 20) * 40);
        out += line;
    }
    return out;
}

// Builds the JSON section by section. Slot i hangs on bone i and shows part i, so its atlas needs
// at least `slots` regions.
inline std::string generatedSkeleton(int slots) {
    std::string out =
        "{\"skeleton\":{\"hash\":\"bench\",\"spine\":\"3.8.99\",\"width\":400,\"height\":300},\n\"bones\":[{\"name\":"
        "\"root\"}";
    char buf[512];
    for (int i = 0; i < slots; ++i) {
        // Ten chains grow from the root: bone23 hangs on bone13, that on bone3, so 100 slots make
        // chains ten bones deep. Parents come before their children, as the Spine format requires.
        // For i = 23 this gives x 36, y 7 and rotation 131. The temporary name behind c_str()
        // lives until the call returns.
        std::snprintf(buf, sizeof buf,
                      ",\n{\"name\":\"bone%d\",\"parent\":\"%s\",\"length\":20,\"x\":%d,\"y\":%d,\"rotation\":%d}", i,
                      i < 10 ? "root" : ("bone" + std::to_string(i - 10)).c_str(), (i % 10) * 12, 5 + i % 3,
                      (i * 37) % 360);
        out += buf;
    }
    out += "],\n\"slots\":[";
    for (int i = 0; i < slots; ++i) {
        std::snprintf(buf, sizeof buf, "%s\n{\"name\":\"slot %d\",\"bone\":\"bone%d\",\"attachment\":\"part%d\"%s}",
                      i ? "," : "", i, i, i, i % 9 == 0 ? ",\"color\":\"ffffffc0\"" : "");
        out += buf;
    }
    out += "],\n\"skins\":[{\"name\":\"default\",\"attachments\":{";
    for (int i = 0; i < slots; ++i) {
        // Width and height repeat the atlas's orig size, 48 by 32, not the trimmed 40 by 30.
        std::snprintf(buf, sizeof buf,
                      "%s\n\"slot %d\":{\"part%d\":{\"x\":10,\"y\":2,\"rotation\":%d,\"width\":48,\"height\":32}}",
                      i ? "," : "", i, i, (i * 11) % 90);
        out += buf;
    }
    out += "}}],\n\"animations\":{";
    const char* names[] = {"Idle_EB", "Happy_EB", "Run", "Jump2", "Boom"};
    for (int a = 0; a < 5; ++a) {
        out += std::string(a ? "," : "") + "\n\"" + names[a] + "\":{\"bones\":{";
        for (int i = 0; i < slots; ++i) {
            // Each animation keys every bone, with a Bezier, a stepped and linear stretches, so
            // posing meets all three kinds. The last keys return to the setup pose at one second,
            // so a loop closes without a jump. Adding `a` makes the animations differ: bone23
            // turns by 8 degrees in the first and 10 in the third.
            std::snprintf(buf, sizeof buf,
                          "%s\"bone%d\":{\"rotate\":[{\"angle\":0,\"curve\":0.25,\"c3\":0.75},{\"time\":0.5,\"angle\":%"
                          "d},{\"time\":1}],"
                          "\"translate\":[{\"curve\":\"stepped\"},{\"time\":0.4,\"x\":3,\"y\":-2},{\"time\":1}],"
                          "\"scale\":[{},{\"time\":0.6,\"x\":1.1,\"y\":0.9},{\"time\":1}]}",
                          i ? "," : "", i, 5 + (i + a) % 20);
            out += buf;
        }
        // Only slot 0 has a colour timeline, and it is named outright, so `slots` must be at least
        // 1.
        out += "},\"slots\":{\"slot 0\":{\"color\":[{\"color\":\"ffffffff\"},{\"time\":1,\"color\":\"ffffff80\"}]}}}";
    }
    out += "}}\n";
    return out;
}

/// An emitter of about 150 live particles.
inline std::string generatedPlist() {
    // The texture is the atlas's page, bench.png, so one picture serves both skeletons and
    // particles.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>emitterType</key><integer>0</integer><key>maxParticles</key><integer>150</integer>"
           "<key>duration</key><real>-1</real><key>particleLifespan</key><real>1.5</real>"
           "<key>particleLifespanVariance</key><real>0.3</real><key>angle</key><real>90</real>"
           "<key>angleVariance</key><real>40</real><key>speed</key><real>120</real><key>speedVariance</key><real>30</"
           "real>"
           "<key>gravityy</key><real>-80</real><key>radialAcceleration</key><real>10</real>"
           "<key>tangentialAcceleration</key><real>5</real><key>startParticleSize</key><real>16</real>"
           "<key>finishParticleSize</key><real>4</real><key>rotationEnd</key><real>180</real>"
           "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>"
           "<key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>"
           "<key>finishColorAlpha</key><real>0</real><key>blendFuncSource</key><integer>770</integer>"
           "<key>blendFuncDestination</key><integer>1</integer><key>textureFileName</key><string>bench.png</string>"
           "</dict></plist>\n";
}

using pdtest::MemoryFileSystem;

// Copies the text byte for byte, without a terminating zero, into the form the in-memory assets
// take.
inline std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace pdbench
