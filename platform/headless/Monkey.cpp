/*
 * Plays the game with random commands in the scenario language and stops at the first failure.
 * run() boots a driver through startSession(), then loops: nextCommands() draws one event and
 * turns it into a few lines, and each line is written to the reproducer, parsed and run as a
 * Scenario of its own, then followed by a check of the scene stack. The random generator, the
 * driver and the open file sit in State, which the methods share. nextCommands() and
 * boundHostCalls() use the driver unchecked, so a session must have started before them. When the
 * game asks to end, a new session takes over.
 */
#include "platform/headless/Monkey.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/Scenario.h"
#include "platform/session/SimulatedAdNetwork.h"

namespace {

constexpr float kScreenWidth = 1024.0f;  // design units
constexpr float kScreenHeight = 768.0f;
constexpr float kReach = 16.0f;  // how far past the edges a touch may land

// What the host may answer to the game's questions, from sensible to garbage.
constexpr const char* kAnswers[] = {"",      "0",   "1",          "true",    "false",
                                    "-5",    "250", "abc",        "  12 px", "99999999999999999999",
                                    "1e400", "nan", "\"quoted\"", "#hash",   "\\"};

// Screens a jump may start (only from a settled single screen, as a player could reach them).
constexpr const char* kScreens[] = {"HelloWorld", "LevelScreen", "View1", "View2", "View3",
                                    "TowelView",  "View4",       "View5", "View6"};

// How often each kind of event comes, in parts of the sum.
enum class Event {
    Tap,
    TapAnywhere,
    SameFrameTaps,
    Drag,
    Hold,
    SecondFinger,
    Back,
    OtherKey,
    Away,
    Host,
    Frames,
    Wait,
    Jump
};
struct Weight {
    Event event;
    int parts;
};
constexpr Weight kWeights[] = {
    {Event::Tap, 30},         {Event::TapAnywhere, 5}, {Event::SameFrameTaps, 10}, {Event::Drag, 8}, {Event::Hold, 4},
    {Event::SecondFinger, 4}, {Event::Back, 7},        {Event::OtherKey, 1},       {Event::Away, 2}, {Event::Host, 4},
    {Event::Frames, 20},      {Event::Wait, 1},        {Event::Jump, 1},
};

// Writes an answer so that splitWords() reads it back as one word. Unquoted, the empty answer
// would vanish, "  12 px" would split in two and "#hash" would start a comment.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

// The command runs from this text and not from the point, so the run and a replay get the same
// rounded numbers.
std::string at(pd::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// Walks the tree depth first and carries the product of the transforms down, so each box is
// measured in the scene's outer space. A node without a size adds no box, but its children are
// still visited.
void collectBoxes(const pd::Node* node, const pd::AffineTransform& parentToWorld, std::vector<pd::Rect>& boxes) {
    const pd::AffineTransform toWorld = parentToWorld * node->getNodeToParentTransform();
    const pd::Size size = node->getContentSize();
    if (size.width > 0.0f && size.height > 0.0f) {
        const pd::Rect box = toWorld.apply(pd::Rect{0.0f, 0.0f, size.width, size.height});
        const bool onScreen = box.getMaxX() > -kReach && box.getMinX() < kScreenWidth + kReach &&
                              box.getMaxY() > -kReach && box.getMinY() < kScreenHeight + kReach;
        // Screen-sized boxes (backgrounds, layers) are everywhere: the open taps cover them.
        const bool small = box.size.width < kScreenWidth * 0.9f || box.size.height < kScreenHeight * 0.9f;
        // One side under nine tenths of the screen is enough to keep a box: a 1024 by 100 bar
        // stays because 100 is under 691.2, while 1000 by 700 is dropped.
        if (onScreen && small) boxes.push_back(box);
    }
    for (const auto& child : node->getChildren()) collectBoxes(child.get(), toWorld, boxes);
}

}  // namespace

struct Monkey::State {
    HeadlessOptions gameOptions;
    Options options;
    // Seeded once for the whole run, so a later session goes on drawing where the one before it
    // stopped.
    std::mt19937 random;
    std::unique_ptr<HeadlessDriver> driver;
    std::FILE* out = nullptr;
    uint64_t session = 0;
};

Monkey::Monkey(HeadlessOptions gameOptions, Options options) : state_(std::make_unique<State>()) {
    state_->gameOptions = std::move(gameOptions);
    // One seed serves both the game and the monkey. Each session boots the game with it again, so
    // the reproducer's header can name it whichever session the file holds.
    state_->gameOptions.seed = options.seed;
    state_->options = std::move(options);
    state_->random.seed(state_->options.seed);
}

Monkey::~Monkey() {
    if (state_->out) std::fclose(state_->out);
    state_->driver.reset();
}

bool Monkey::chance(int percent) { return between(1, 100) <= percent; }

// Both ends can come up, and low must not exceed high: a caller that picks from a list by size - 1
// has to rule out an empty list first.
int Monkey::between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(state_->random); }

bool Monkey::write(const std::string& line) {
    if (!state_->out) return true;
    // Flushed line by line: a crash under the sanitizers must leave what led to it.
    return std::fprintf(state_->out, "%s\n", line.c_str()) >= 0 && std::fflush(state_->out) == 0;
}

bool Monkey::startSession(Result& result) {
    // The old driver goes before the new one is made. The assignment alone would build the new
    // driver while the old one still stood, with a single Director::instance() for both.
    state_->driver.reset();
    state_->driver = std::make_unique<HeadlessDriver>(state_->gameOptions);
    std::string error;
    if (!state_->driver->boot(error)) {
        result.ok = false;
        result.failure = "the game did not start: " + error;
        return false;
    }
    ++state_->session;
    ++result.sessions;
    if (state_->out) std::fclose(state_->out);
    state_->out = nullptr;
    if (!state_->options.reproducerPath.empty()) {
        state_->out = std::fopen(state_->options.reproducerPath.c_str(), "w");
        if (!state_->out) {
            result.ok = false;
            result.failure = "cannot write " + state_->options.reproducerPath;
            return false;
        }
        const pd::Size surface = state_->gameOptions.surface;
        char header[256];
        // The parser skips the # line and accepts seed and surface only ahead of the commands. The
        // size prints without decimals, as in 1024x768, because parseLaunchSetting() reads whole
        // numbers.
        std::snprintf(header, sizeof header,
                      "# Written by the monkey (seed %u, launch %llu): puppyday-headless THIS_FILE replays it.\n"
                      "seed %u\nsurface %.0fx%.0f",
                      state_->options.seed, static_cast<unsigned long long>(state_->session), state_->options.seed,
                      static_cast<double>(surface.width), static_cast<double>(surface.height));
        write(header);
    }
    return true;
}

pd::Vec2 Monkey::somewhereToTouch() {
    std::vector<pd::Rect> boxes;
    if (const pd::Scene* scene = pd::Director::instance().getRunningScene()) {
        collectBoxes(scene, pd::AffineTransform{}, boxes);
    }
    // With no box to choose from, between(0, -1) below would be invalid. One touch in ten goes
    // anywhere even when there are boxes.
    if (boxes.empty() || chance(10)) {
        return {static_cast<float>(between(0, static_cast<int>(kScreenWidth))),
                static_cast<float>(between(0, static_cast<int>(kScreenHeight)))};
    }
    const pd::Rect& box = boxes[static_cast<size_t>(between(0, static_cast<int>(boxes.size()) - 1))];
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    pd::Vec2 p{box.getMinX() + box.size.width * u(state_->random), box.getMinY() + box.size.height * u(state_->random)};
    // A box may reach far past the edge: with its left side at -200 and a width of 300, a draw of
    // 0.1 gives x = -170, pulled back to -16.
    p.x = std::min(kScreenWidth + kReach, std::max(-kReach, p.x));
    p.y = std::min(kScreenHeight + kReach, std::max(-kReach, p.y));
    return p;
}

std::vector<std::string> Monkey::nextCommands() {
    HeadlessDriver& driver = *state_->driver;
    const std::string screen = driver.runningSceneName();
    // The back key ends the game on the first two screens: rarely there, or no play goes deep.
    const bool backEnds = screen == "lodingscreen_Landscape_Vellmoor" || screen == "HelloWorld";
    int total = 0;
    for (const Weight& w : kWeights) total += w.parts;
    int pick = between(1, total);
    Event event = Event::Frames;
    // Takes each weight off the pick until nothing is left. The parts sum to 97; a pick of 36 goes
    // to 6 after Tap, to 1 after TapAnywhere and to -9 at SameFrameTaps, which is chosen.
    // SameFrameTaps thus owns the picks 36 to 45, ten of them, as its weight says.
    for (const Weight& w : kWeights) {
        if ((pick -= w.parts) <= 0) {
            event = w.event;
            break;
        }
    }
    if ((event == Event::Back || event == Event::OtherKey) && backEnds && !chance(5)) event = Event::Tap;
    switch (event) {
        case Event::Tap: return {"tap " + at(somewhereToTouch())};
        case Event::TapAnywhere:
            return {"tap " + at({static_cast<float>(between(-16, 1040)), static_cast<float>(between(-16, 784))})};
        case Event::SameFrameTaps: {
            // Two touches, or a touch and the back key, with no frame between them.
            const pd::Vec2 a = somewhereToTouch();
            std::vector<std::string> out = {"press " + at(a), "release " + at(a)};
            if (chance(30) && !backEnds) {
                out.push_back("key back");
            } else {
                const pd::Vec2 b = somewhereToTouch();
                out.push_back("press " + at(b));
                out.push_back("release " + at(b));
            }
            // Swapping the ends upsets the order: two touches become release b, release a, press
            // b, press a, so releases come before their presses and the touch stays down. The
            // frame is added afterwards so that it stays last.
            if (chance(30)) std::swap(out.front(), out.back());
            out.push_back("frames 1");
            return out;
        }
        case Event::Drag:
            return {"drag " + at(somewhereToTouch()) + " " + at(somewhereToTouch()) + " " +
                    std::to_string(between(1, 20))};
        case Event::Hold: {
            const pd::Vec2 a = somewhereToTouch(), b = somewhereToTouch();
            return {"press " + at(a), "frames " + std::to_string(between(1, 30)), "move " + at(b), "frames 1",
                    "release " + at(b)};
        }
        case Event::SecondFinger: {
            const pd::Vec2 a = somewhereToTouch(), b = somewhereToTouch();
            // The touch marked 2 overlaps the first: it comes down while the first is held, and
            // moves and lifts once the first is gone.
            return {"press " + at(a),   "press " + at(b) + " 2", "move " + at(b) + " 2",    "frames 1",
                    "release " + at(a), "move " + at(a) + " 2",  "release " + at(b) + " 2", "frames 1"};
        }
        case Event::Back:
            if (chance(25)) return {"key back", "key back", "frames 1"};
            return {"key back", "frames " + std::to_string(between(0, 2))};
        case Event::OtherKey: return {"key " + std::to_string(between(0, 300))};
        case Event::Away: return {"background", "frames " + std::to_string(between(0, 60)), "foreground"};
        case Event::Host: {
            const auto& calls = driver.host().getCalls();
            if (calls.empty()) return {"frames 1"};
            // Picks among recorded calls, so the answer goes to a method the game does ask for.
            // Repeated calls are repeated entries, so a method called often is picked more often.
            const auto& call = calls[static_cast<size_t>(between(0, static_cast<int>(calls.size()) - 1))];
            const std::string target = call.className + " " + call.method;
            const int kind = between(1, 10);
            // Of ten draws, 1 and 2 make the method missing, 3 and 4 answer null, and 5 to 10 give
            // one of kAnswers.
            if (kind <= 2) return {"host missing " + target};
            if (kind <= 4) return {"host null " + target};
            return {"host answer " + target + " " +
                    quoted(kAnswers[between(0, static_cast<int>(std::size(kAnswers)) - 1)])};
        }
        // Mostly a frame or two, so many events fit a run; now and then long enough for fades
        // and the transit screen's five seconds.
        case Event::Frames: return {"frames " + std::to_string(chance(95) ? between(1, 3) : between(20, 60))};
        case Event::Wait: return {"wait " + std::to_string(between(2, 6))};
        case Event::Jump: {
            const pd::Director& director = pd::Director::instance();
            if (director.getSceneStack().size() != 1 || director.isSceneChangePending()) return {"frames 1"};
            const char* name = kScreens[between(0, static_cast<int>(std::size(kScreens)) - 1)];
            return {std::string("start ") + name};
        }
    }
    return {"frames 1"};
}

void Monkey::boundHostCalls(size_t keptBefore, Result& result) {
    HeadlessDriver& driver = *state_->driver;
    const size_t kept = driver.hostCallsKept();
    // If the record were shorter than before, subtracting the unsigned sizes would wrap around to
    // a huge number, so that case counts as no calls.
    const size_t made = kept > keptBefore ? kept - keptBefore : 0;
    result.hostCalls += made;
    result.mostHostCallsOfACommand = std::max(result.mostHostCallsOfACommand, made);
    result.mostHostCallsKept = std::max(result.mostHostCallsKept, kept);
    // Comes after the counting, which needs the full length. With a limit of 4096, a command that
    // takes the record from 4090 to 4100 counts 10 calls and then starts a new record.
    if (kept > state_->options.hostCallsKept) driver.startHostCallRecord();
}

Monkey::Result Monkey::run() {
    Result result;
    if (!startSession(result)) return result;
    // The limit is looked at between events, and one event can be eight commands, so a limit of
    // 100 may end at 107.
    while (result.events < state_->options.events) {
        if (state_->driver->isEndRequested() && !startSession(result)) return result;
        for (const std::string& line : nextCommands()) {
            if (!write(line)) {
                result.ok = false;
                result.failure = "cannot write " + state_->options.reproducerPath;
                return result;
            }
            const size_t keptBefore = state_->driver->hostCallsKept();
            Scenario command;
            std::string error;
            Scenario::Result ran;
            if (!command.parse(line, error)) {
                ran.ok = false;
                ran.message = error;
            } else {
                ran = command.run(*state_->driver, "");
            }
            boundHostCalls(keptBefore, result);
            ++result.events;
            ++result.screens[state_->driver->runningSceneName()];
            std::string problem =
                ran.ok ? state_->driver->sceneStackProblem() : "'" + line + "' failed: " + ran.message;
            if (!problem.empty()) {
                // Ends the reproducer with a check of the stack, since a replay does not inspect
                // it after each command as this loop does. The second line is a comment to the
                // parser.
                write("expect sane");
                write("# the monkey stopped here: " + problem);
                result.ok = false;
                result.failure = problem + ", after command " + std::to_string(result.events) + ": " + line;
                return result;
            }
            if (state_->driver->isEndRequested()) break;
        }
    }
    // Closed before it is removed, as some systems refuse to delete an open file, and set to null
    // so that the destructor does not close it again.
    if (state_->out) std::fclose(state_->out);
    state_->out = nullptr;
    if (!state_->options.reproducerPath.empty()) std::remove(state_->options.reproducerPath.c_str());
    return result;
}
