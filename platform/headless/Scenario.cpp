/*
 * Turns scenario text into checked commands and runs them against a HeadlessDriver. A table maps
 * each command name to its argument counts, its number rules and a handler. parse() does the
 * checks against that table, so the handlers can index their arguments without looking again;
 * run() then calls the handlers in order and stops at the first one that returns a non-empty text,
 * which is the reason it failed. The seed and surface lines are not commands: parse() keeps them
 * aside, and applyLaunchSettings() copies them into the options, which has to happen before a
 * driver is made from those.
 */
#include "platform/headless/Scenario.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/GameApplication.h"
#include "engine/core/Director.h"
#include "engine/platform/FileSystem.h"
#include "host/HostClassNames.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/session/SimulatedAdNetwork.h"

namespace {

// The whole text must be a number, so "12px" fails, though `out` is written even then. Empty text
// needs its own test, because strtod stops at once on the final zero byte and would look
// successful. Infinity and "nan" pass here; callers have to refuse them.
bool toNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && !text.empty();
}

/// "AdsBridge" → "org/puppyday/ads/AdsBridge"; a full name stays as it is.
std::string hostClass(const std::string& name) {
    static const std::map<std::string, std::string> shortNames = {
        {"AdsBridge", HostClassNames::kAdsBridge},
        {"RewardedVideo", HostClassNames::kRewardedVideo},
        {"PuppyDayActivity", HostClassNames::kHostActivity},
    };
    // A name that is not in the table comes back unchanged, so a mistyped short name gives no
    // error here.
    auto it = shortNames.find(name);
    return it == shortNames.end() ? name : it->second;
}

// Lets a call be matched by short or full name: "org/puppyday/ads/AdsBridge" gives "AdsBridge",
// and a name without a slash stays whole.
std::string shortClass(const std::string& full) {
    const auto slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

// Each command: how many words it takes after its name (-1: any), and what it does. A
// command returns "" when it succeeded, else why it failed.
struct Context {
    HeadlessDriver& driver;
    const std::string& outputDir;
    // Lines up with the arguments by index: a word that is not a number holds 0.0 in its place, so
    // numbers[2] belongs to the third argument whatever the first two are.
    std::vector<double> numbers;  // the words after the name, as numbers where they are
};
using Handler = std::function<std::string(Context&, const std::vector<std::string>& args)>;
// What a numeric argument may be: a finite number within [min, max], whole where it counts.
struct NumberRule {
    double min;
    double max;
    bool whole;
    const char* what;  // named in the error
};
// The whole-number rules below all end within the range of int, which keeps the handlers' casts
// from double to int defined. Raising a maximum past 2147483647 would break that.
constexpr NumberRule kCoordinate{-1e6, 1e6, false, "a coordinate"};  // design units
constexpr NumberRule kSeconds{0.0, 1e5, false, "seconds"};           // about a day of play
constexpr NumberRule kFrameCount{0.0, 1e7, true, "a frame count"};   // about two days
constexpr NumberRule kSteps{1.0, 1e5, true, "a step count"};
constexpr NumberRule kTouchIdRule{0.0, 1000.0, true, "a touch id"};
// Not listed in the command table: `key` also takes the word back, so parse() applies this rule by
// hand.
constexpr NumberRule kKeyCode{0.0, 65535.0, true, "a key code"};
constexpr NumberRule kCount{0.0, 1e9, true, "a count"};

struct CommandSpec {
    // Both counts leave out the command's own name: `drag` with 4 to 5 takes two points and an
    // optional step count.
    int minArgs;
    int maxArgs;
    bool numeric;  // every argument must be a number
    Handler run;
    std::vector<NumberRule> rules = {};  // per argument; the last one covers the rest
};

/// Why `value` breaks `rule`, or "" when it keeps it.
std::string breaks(const NumberRule& rule, double value) {
    // The finite test turns away "nan" and "inf", which toNumber() accepts. A frame count of 2.5
    // is in range but differs from its floor, so it gets "a frame count must be a whole number
    // from 0 to 10000000".
    const bool inRange = std::isfinite(value) && value >= rule.min && value <= rule.max;
    if (inRange && (!rule.whole || std::floor(value) == value)) return "";
    char text[160];
    std::snprintf(text, sizeof text, "%s must be %s from %.17g to %.17g", rule.what,
                  rule.whole ? "a whole number" : "a number", rule.min, rule.max);
    return text;
}

pd::Vec2 point(const Context& c, size_t first) {
    // Reads x at `first` and y right after it. The minimum argument counts in the table guarantee
    // both: 2 for a single point, 4 for a drag, whose second point starts at 2.
    return {static_cast<float>(c.numbers[first]), static_cast<float>(c.numbers[first + 1])};
}

int touchId(const Context& c) {
    // Fits commands of the form X Y [ID], where the third number is the touch. In a drag that
    // place holds the x of the second point.
    return c.numbers.size() > 2 ? static_cast<int>(c.numbers[2]) : HeadlessDriver::kFirstTouch;
}

std::string outputPath(const Context& c, const std::string& name) {
    // An absolute name ignores the output directory. Without an output directory, a relative name
    // is left to the working directory; with "out", "a.json" becomes "out/a.json".
    if (name.empty() || name[0] == '/') return name;
    return c.outputDir.empty() ? name : c.outputDir + "/" + name;
}

/// The first skeleton named `name` in a dumped node tree, depth first, or null.
const nlohmann::json* findNamedSkeleton(const nlohmann::json& node, const std::string& name) {
    // A node that has the name but no skeleton does not match, yet its children are still
    // searched. The result points into the caller's dump, which must outlive it.
    if (node.contains("skeleton") && node.value("name", std::string()) == name) return &node;
    if (!node.contains("children")) return nullptr;
    for (const auto& child : node["children"]) {
        if (const nlohmann::json* found = findNamedSkeleton(child, name)) return found;
    }
    return nullptr;
}

std::string expectThing(Context& c, const std::vector<std::string>& a) {
    const std::string& what = a[0];
    // One snapshot serves the checks below that read the dump. Each branch tests the word together
    // with the number of words, so a known word with a wrong count falls through to the unknown
    // expectation at the end.
    nlohmann::json state = c.driver.dump();
    if (what == "scene" && a.size() == 2) {
        const std::string running = c.driver.runningSceneName();
        return running == a[1] ? "" : "the running scene is " + (running.empty() ? "none" : running);
    }
    if (what == "stack") {
        // The names must match in number and order. `expect stack` with no names asks for an empty
        // stack.
        std::vector<std::string> want(a.begin() + 1, a.end());
        std::vector<std::string> have = state["stack"].get<std::vector<std::string>>();
        if (want == have) return "";
        std::string text;
        for (const auto& s : have) text += (text.empty() ? "" : " ") + s;
        return "the scene stack is [" + text + "]";
    }
    if (what == "global" && a.size() >= 3) {
        const auto& g = state["globals"];
        // Has to come before the lookup: reading a missing key from a const json object is
        // undefined in this library.
        if (!g.contains(a[1])) return "there is no global " + a[1];
        const nlohmann::json& v = g[a[1]];
        // Text that is neither boolean nor array keeps its JSON form, so a string global is
        // compared with its quotes on.
        std::string have = v.is_boolean() ? (v.get<bool>() ? "true" : "false") : v.dump();
        std::string want;
        // Joins the wanted words with commas, so "0 1 2" and "0,1,2" both match the array [0,1,2],
        // which is flattened the same way below. A quoted empty word matches an empty array.
        for (size_t i = 2; i < a.size(); ++i) want += (i > 2 ? "," : "") + a[i];
        if (v.is_array()) {
            have.clear();
            for (const auto& e : v) have += (have.empty() ? "" : ",") + e.dump();
        }
        double wanted = 0.0;
        // Numbers are compared with a tolerance, so a global of 0.30000001 still equals 0.3. As
        // text the two would differ.
        if (v.is_number() && a.size() == 3 && toNumber(a[2], wanted)) {
            return std::abs(v.get<double>() - wanted) < 1e-4 ? "" : a[1] + " is " + have;
        }
        return have == want ? "" : a[1] + " is " + have;
    }
    if (what == "setting" && a.size() == 3) {
        const auto& s = state["settings"];
        // A missing setting reads as "absent", so a scenario can expect that word to check that
        // nothing was stored.
        const std::string have = s.contains(a[1]) ? s[a[1]].get<std::string>() : "absent";
        return have == a[2] ? "" : a[1] + " is " + have;
    }
    if (what == "sound" && a.size() == 3) {
        std::string have = "absent";
        // The same file may be listed more than once. The search goes on until one entry has the
        // wanted state; if none has, the last state found goes into the message.
        for (const auto& s : state["sounds"]) {
            if (s["file"] == a[1]) {
                have = s["state"].get<std::string>();
                if (have == a[2]) break;
            }
        }
        return have == a[2] ? "" : a[1] + " is " + have;
    }
    if (what == "calls" && (a.size() == 3 || a.size() == 4)) {
        // expect calls AdsBridge.isIconLoaded 2  |  expect calls PuppyDayActivity.Review_Popup 1 exactly
        const auto dot = a[1].find('.');
        if (dot == std::string::npos) return "write the call as Class.method";
        // Both sides are cut down to the short class name, so AdsBridge.x and the full path with
        // .x count the same calls.
        const std::string cls = shortClass(hostClass(a[1].substr(0, dot)));
        const std::string method = a[1].substr(dot + 1);
        double want = 0.0;
        // Checked here because the `expect` row has no number rules: what a word means depends on
        // the expectation. The range check also makes the casts to int below sound.
        if (!toNumber(a[2], want)) return "the count must be a number";
        const std::string outOfRange = breaks(kCount, want);
        if (!outOfRange.empty()) return outOfRange;
        int have = 0;
        for (const auto& call : state["hostCalls"]) {
            if (shortClass(call["class"].get<std::string>()) == cls && call["method"] == method) ++have;
        }
        const bool atLeast = a.size() == 3;
        // With three calls on record, `2` passes because it asks for at least two, and `2 exactly`
        // fails.
        const bool ok = atLeast ? have >= static_cast<int>(want) : have == static_cast<int>(want);
        return ok ? "" : a[1] + " was called " + std::to_string(have) + " times";
    }
    if (what == "track" && a.size() == 4) {
        // expect track puppy 4 React_Bark | React_* (a name that starts so) | none
        double track = 0.0;
        if (!toNumber(a[2], track) || track < 0 || track > 7 || std::floor(track) != track) {
            return "the track must be a whole number from 0 to 7";
        }
        // back() on an empty list is undefined, so a dump without scenes is answered first.
        if (state["nodes"].empty()) return "no scene runs";
        const nlohmann::json* skeleton = findNamedSkeleton(state["nodes"].back(), a[1]);
        if (!skeleton) return "the running scene has no skeleton named " + a[1];
        std::string have = "none";
        for (const auto& t : (*skeleton)["tracks"]) {
            // A track that is not in the list leaves `have` at "none", which can be expected by
            // that word.
            if (t["track"] == static_cast<int>(track)) have = t["animation"].get<std::string>();
        }
        const std::string& want = a[3];
        // For "React_*" the first six characters are compared, so React_Bark matches. "none" is
        // ruled out for a prefix, or "no*" and a bare "*" would match an idle track.
        const bool prefix = !want.empty() && want.back() == '*';
        const bool ok =
            prefix ? have != "none" && have.compare(0, want.size() - 1, want, 0, want.size() - 1) == 0 : have == want;
        return ok ? "" : a[1] + " plays " + have + " on track " + a[2];
    }
    if (what == "sane" && a.size() == 1) return c.driver.sceneStackProblem();
    if (what == "ended" && a.size() == 1) {
        return c.driver.isEndRequested() ? "" : "the application was not asked to end";
    }
    if (what == "not" && a.size() == 2 && a[1] == "ended") {
        return c.driver.isEndRequested() ? "the application was asked to end" : "";
    }
    return "unknown expectation '" + what + "'";
}

// host video WHAT: how the simulated network's rewarded video goes from now on.
std::string scriptVideo(Context& c, const std::string& what) {
    using Video = SimulatedAdNetwork::RewardedVideo;
    // `loaded` goes through a call of its own, while the other three words choose one of the
    // RewardedVideo outcomes.
    if (what == "loaded") {
        c.driver.host().reportRewardedVideoLoaded();
    } else if (what == "failed") {
        c.driver.host().scriptRewardedVideo(Video::Failed);
    } else if (what == "closed") {
        c.driver.host().scriptRewardedVideo(Video::Closed);
    } else if (what == "earned") {
        c.driver.host().scriptRewardedVideo(Video::Earned);
    } else {
        return "host video takes loaded, failed, closed or earned";
    }
    return std::string();
}

/// set global NAME VALUE...: a whole-number global, as the scene before would have left it.
/// Values are whole numbers, as separate words or joined by commas ("DecoItem 0,1,2").
std::string setThing(Context& c, const std::vector<std::string>& a) {
    (void)c;
    // Looks at the first word only after parse() has made sure of at least three, so a[1] exists
    // below.
    if (a[0] != "global") return "set takes: global NAME VALUE...";
    std::vector<int> values;
    for (size_t i = 2; i < a.size(); ++i) {
        std::istringstream words(a[i]);
        std::string word;
        while (std::getline(words, word, ',')) {
            double v = 0.0;
            // The comparison with floor also refuses NaN, and the size limit refuses infinity and
            // whatever int cannot hold. An empty piece, as in "1,,2", is no number and fails too.
            if (!toNumber(word, v) || v != std::floor(v) || std::abs(v) > 2147483647.0) {
                return "'" + word + "' is not a whole number";
            }
            values.push_back(static_cast<int>(v));
        }
    }
    // The text that comes back is the handler's result, so a non-empty one fails the command.
    return GameApplication::setGlobal(a[1], values);
}

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. A row reads: fewest arguments, most arguments, whether all must be numbers, the
// handler, and the rules for the numbers.
const std::map<std::string, CommandSpec>& commands() {
    // clang-format off
    static const std::map<std::string, CommandSpec> table = {
        {"wait", {1, 1, true, [](Context& c, const auto&) { c.driver.advance(c.numbers[0]); return std::string(); },
                  {kSeconds}}},
        {"frames", {1, 1, true, [](Context& c, const auto&) { c.driver.frames(static_cast<int>(c.numbers[0])); return std::string(); },
                    {kFrameCount}}},
        {"tap", {2, 2, true, [](Context& c, const auto&) {
             c.driver.tap(point(c, 0));
             return std::string();
         }, {kCoordinate}}},
        // press, move and release take a touch id after the point: 1 (the first finger) if none.
        {"press", {2, 3, true, [](Context& c, const auto&) {
             c.driver.press(point(c, 0), touchId(c));
             return std::string();
         }, {kCoordinate, kCoordinate, kTouchIdRule}}},
        {"move", {2, 3, true, [](Context& c, const auto&) {
             c.driver.move(point(c, 0), touchId(c));
             return std::string();
         }, {kCoordinate, kCoordinate, kTouchIdRule}}},
        {"release", {2, 3, true, [](Context& c, const auto&) {
             c.driver.release(point(c, 0), touchId(c));
             return std::string();
         }, {kCoordinate, kCoordinate, kTouchIdRule}}},
        {"cancel", {2, 3, true, [](Context& c, const auto&) {
             c.driver.cancel(point(c, 0), touchId(c));
             return std::string();
         }, {kCoordinate, kCoordinate, kTouchIdRule}}},
        {"drag", {4, 5, true, [](Context& c, const auto&) {
             // The step count is the optional fifth argument, with 20 when it is left out.
             const int steps = c.numbers.size() > 4 ? static_cast<int>(c.numbers[4]) : 20;
             c.driver.drag(point(c, 0), point(c, 2), steps);
             return std::string();
         }, {kCoordinate, kCoordinate, kCoordinate, kCoordinate, kSteps}}},
        {"key", {1, 1, false, [](Context& c, const auto& a) {
             double code = 0.0;
             if (a[0] == "back") code = pd::KeyCode::kBack;
             else if (!toNumber(a[0], code)) return std::string("key takes 'back' or a key code");
             // parse() has already refused codes outside 0 to 65535, so the cast keeps the value.
             c.driver.keyReleased(static_cast<int>(code));
             return std::string();
         }}},
        {"start", {1, 1, false, [](Context& c, const auto& a) {
             return c.driver.start(a[0]) ? std::string() : "no screen is called " + a[0] + " (or it has no scene yet)";
         }}},
        {"background", {0, 0, false, [](Context& c, const auto&) { c.driver.background(); return std::string(); }}},
        {"foreground", {0, 0, false, [](Context& c, const auto&) { c.driver.foreground(); return std::string(); }}},
        {"dump", {1, 1, false, [](Context& c, const auto& a) {
             // The state is written before the record of host calls restarts; the other way round,
             // the dump would miss the calls made since the last one. A file that did not open
             // shows up in the test of the stream at the end.
             std::ofstream file(outputPath(c, a[0]));
             file << c.driver.dump().dump(2) << "\n";
             // The next dump and `expect calls` see the calls made since this one, so the
             // record of them lasts only as long as the stretch between two dumps.
             c.driver.startHostCallRecord(a[0]);
             return file ? std::string() : "cannot write " + a[0];
         }}},
        {"restart", {1, 1, false, [](Context& c, const auto& a) {
             // What a dump does to the record of host calls, without the file: a recorded
             // autoplay marks so where each finished loop let its calls go.
             if (a[0] != "calls") return "restart takes the word calls, not " + a[0];
             c.driver.startHostCallRecord();
             return std::string();
         }}},
        {"screenshot", {1, 1, false, [](Context& c, const auto& a) {
             std::string error;
             // A picture that cannot be taken is reported on stderr and does not fail the
             // scenario.
             if (!c.driver.screenshot(outputPath(c, a[0]), error)) {
                 std::fprintf(stderr, "screenshot %s skipped: %s\n", a[0].c_str(), error.c_str());
             }
             return std::string();  // a run without GL still runs its scenario
         }}},
        {"keep", {1, 1, false, [](Context& c, const auto& a) {
             // A file the game wrote in its writable directory (a saved photo), copied into the
             // output directory so it outlives the run's own data directory.
             if (!pd::isBareFileName(a[0])) return "keep takes a bare file name, not " + a[0];
             const auto bytes = pd::FileSystem::instance().readWritable(a[0]);
             if (!bytes) {
                 std::fprintf(stderr, "keep %s skipped: the game wrote no such file\n", a[0].c_str());
                 return std::string();  // a run without GL saves no pictures and still runs on
             }
             // Binary mode copies the bytes as they are; text mode would change line ends on some
             // platforms and spoil a picture.
             std::ofstream file(outputPath(c, a[0]), std::ios::binary);
             file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
             return file ? std::string() : "cannot write " + outputPath(c, a[0]);
         }}},
        {"host", {2, 4, false, [](Context& c, const auto& a) {
             // host answer CLASS METHOD TEXT | host null CLASS METHOD | host missing CLASS METHOD
             // | host video loaded|failed|closed|earned
             if (a[0] == "video" && a.size() == 2) return scriptVideo(c, a[1]);
             const std::string cls = hostClass(a[1]);
             if (a[0] == "answer" && a.size() == 4) c.driver.host().setAnswer(cls, a[2], a[3]);
             else if (a[0] == "answer" && a.size() == 3) c.driver.host().setAnswer(cls, a[2], std::string());
             else if (a[0] == "null" && a.size() == 3) c.driver.host().setAnswer(cls, a[2], std::nullopt);
             else if (a[0] == "missing" && a.size() == 3) c.driver.host().setMissing(cls, a[2]);
             else return std::string("host takes: answer CLASS METHOD [TEXT] | null CLASS METHOD | missing CLASS METHOD"
                                     " | video loaded|failed|closed|earned");
             return std::string();
         }}},
        {"set", {3, 12, false, setThing}},
        {"expect", {1, 64, false, expectThing}},
    };
    // clang-format on
    return table;
}

// Words are separated by blanks; a word in double quotes may hold blanks and '#', with \" and
// \\ standing for a quote and a backslash. False with `error` for an unclosed quote.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    // Cleared first, so a list that is used again holds the words of this line alone.
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        // The cast matters for bytes above 127, as in UTF-8 text: where char is signed they are
        // negative, which isspace does not allow.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // Reached only at the start of a word, so `a#b` is one word and `a #b` is one word and a
        // comment.
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                // A backslash counts as an escape only before a quote or another backslash;
                // elsewhere it stays in the word, so \n is two characters. The inner ++i lands on
                // the escaped character and the loop then steps past it.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word.push_back(line[++i]);
                } else if (line[i] == '"') {
                    closed = true;
                    // The break skips the loop's own step, so the closing quote is passed here.
                    // Otherwise it would be read as the start of another quoted word.
                    ++i;
                    break;
                } else {
                    word.push_back(line[i]);
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word.push_back(line[i++]);
        }
        // An empty pair of quotes also arrives here and adds an empty word, which counts as an
        // argument.
        words.push_back(std::move(word));
    }
    return true;
}

}  // namespace

void Scenario::applyLaunchSettings(HeadlessOptions& options) const {
    // A setting the text did not give leaves the caller's value alone. A driver that is already
    // made from the options is not affected by this.
    if (launchSeed_) options.seed = *launchSeed_;
    if (launchSurface_) options.surface = *launchSurface_;
}

bool Scenario::parseLaunchSetting(const std::vector<std::string>& words, std::string& error) {
    // Expects words[0] to be seed or surface, as parse() has checked: whatever is not seed is read
    // as a surface.
    if (words.size() != 2) {
        error = "'" + words[0] + "' takes one value";
        return false;
    }
    if (words[0] == "seed") {
        double v = 0.0;
        // A double holds every 32-bit whole number exactly, so no seed is rounded on the way.
        // 4294967295 is the largest that fits the cast.
        if (!toNumber(words[1], v) || v < 0.0 || v > 4294967295.0 || v != std::floor(v)) {
            error = "seed takes a whole number from 0 to 4294967295";
            return false;
        }
        launchSeed_ = static_cast<uint32_t>(v);
        return true;
    }
    int width = 0, height = 0;
    char extra = 0;
    // The extra %c catches trailing text: "1024x768" fills two fields, "1024x768px" fills three
    // and is refused, and "1024" fills one.
    if (std::sscanf(words[1].c_str(), "%dx%d%c", &width, &height, &extra) != 2 || width <= 0 || height <= 0 ||
        width > 16384 || height > 16384) {
        error = "surface takes WxH in pixels, each from 1 to 16384";
        return false;
    }
    launchSurface_ = pd::Size{static_cast<float>(width), static_cast<float>(height)};
    return true;
}

bool Scenario::parse(const std::string& text, std::string& error) {
    // Forgets what an earlier parse left. A failing parse stops at the first bad line and keeps
    // the commands before it, so the result must be checked before run().
    commands_.clear();
    launchSeed_.reset();
    launchSurface_.reset();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted as well, so the number in an error is the line as an
        // editor shows it.
        ++number;
        std::vector<std::string> words;
        std::string splitError;
        if (!splitWords(line, words, splitError)) {
            error = "line " + std::to_string(number) + ": " + splitError;
            return false;
        }
        if (words.empty()) continue;
        if (words[0] == "seed" || words[0] == "surface") {
            // Launch settings are meant for the options a driver is made from, so they cannot
            // follow a command. If one is given twice, the later value stands.
            if (!commands_.empty()) {
                error = "line " + std::to_string(number) + ": '" + words[0] + "' belongs before every other command";
                return false;
            }
            if (!parseLaunchSetting(words, error)) {
                error = "line " + std::to_string(number) + ": " + error;
                return false;
            }
            continue;
        }
        auto it = commands().find(words[0]);
        if (it == commands().end()) {
            error = "line " + std::to_string(number) + ": unknown command '" + words[0] + "'";
            return false;
        }
        const int args = static_cast<int>(words.size()) - 1;
        // This check is what lets the handlers read a[0] or numbers[1] without testing the size.
        if (args < it->second.minArgs || args > it->second.maxArgs) {
            error = "line " + std::to_string(number) + ": wrong number of arguments for '" + words[0] + "'";
            return false;
        }
        const std::vector<NumberRule>& rules = it->second.rules;
        for (size_t i = 1; i < words.size(); ++i) {
            double value = 0.0;
            const bool isNumber = toNumber(words[i], value);
            if (it->second.numeric && !isNumber) {
                error = "line " + std::to_string(number) + ": '" + words[i] + "' is not a number";
                return false;
            }
            if (isNumber && !rules.empty()) {
                // Past the end of the list the last rule applies. `tap 10 20` checks both numbers
                // against its single coordinate rule; in `press 10 20 3` the 3 meets the third
                // rule, for touch ids.
                const std::string why = breaks(rules[std::min(i - 1, rules.size() - 1)], value);
                if (!why.empty()) {
                    error = "line " + std::to_string(number) + ": '" + words[i] + "' is out of range: " + why;
                    return false;
                }
            }
        }
        // `key` takes either a word or a number, so it is not marked numeric in the table and gets
        // its range check here, before anything runs.
        if (words[0] == "key" && words[1] != "back") {
            double code = 0.0;
            const std::string why =
                toNumber(words[1], code) ? breaks(kKeyCode, code) : "key takes 'back' or a key code";
            if (!why.empty()) {
                error = "line " + std::to_string(number) + ": '" + words[1] + "': " + why;
                return false;
            }
        }
        // The line number travels with the command so that run() can report where it failed.
        commands_.push_back({number, std::move(words)});
    }
    return true;
}

Scenario::Result Scenario::run(HeadlessDriver& driver, const std::string& outputDir) const {
    Result result;
    for (const Command& command : commands_) {
        // at() finds its row because parse() stored no command with an unknown name.
        const CommandSpec& handler = commands().at(command.words[0]);
        std::vector<std::string> args(command.words.begin() + 1, command.words.end());
        Context context{driver, outputDir, {}};
        for (const std::string& a : args) {
            double v = 0.0;
            // Worked out again from the words, as the stored command keeps no numbers. Text takes
            // 0.0 so that later arguments keep their index.
            context.numbers.push_back(toNumber(a, v) ? v : 0.0);
        }
        const std::string failure = handler.run(context, args);
        // Counted before the result is looked at, so a failed expectation is included.
        if (command.words[0] == "expect") ++result.expectations;
        if (!failure.empty()) {
            result.ok = false;
            result.line = command.line;
            std::string text;
            // Joins the words with single blanks. Quotes and escapes are not put back, so the
            // message can differ from the line as written.
            for (const std::string& w : command.words) text += (text.empty() ? "" : " ") + w;
            result.message = "'" + text + "' failed at " + std::to_string(driver.time()) + " s: " + failure;
            return result;
        }
    }
    return result;
}
