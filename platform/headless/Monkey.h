// Monkey: plays the game at random through the scenario language, the way a toddler would:
// taps, drags and presses over the places where things are (the boxes of the running scene's
// nodes), two touches in one frame, a second finger, back and other keys, background and
// foreground, and host answers of null, garbage and missing methods. After every command it
// checks that the scene stack is sane and stops at the first failure. Each command is written
// to the reproducer scenario before it runs, so a crash leaves it behind too; a clean run
// removes it. Uses the driver it is given, which must outlive it; game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

class HeadlessDriver;
struct HeadlessOptions;

class Monkey {
public:
    struct Options {
        uint64_t events = 0;         // scenario commands to run in all
        uint32_t seed = 1;           // the monkey's choices and the game's random numbers
        std::string reproducerPath;  // where the current session's commands are written
        // The host calls the monkey picks its scripted answers from: past this many, it starts
        // a new record (the newest calls are the ones the screen makes), so a long run's record
        // does not grow with its events.
        size_t hostCallsKept = 4096;
    };
    struct Result {
        bool ok = true;
        uint64_t events = 0;                      // commands run
        uint64_t sessions = 0;                    // launches (the game may ask to end)
        std::string failure;                      // what was wrong, when not ok
        std::map<std::string, uint64_t> screens;  // commands run on each screen
        uint64_t hostCalls = 0;                   // calls the game made into the host, in all
        size_t mostHostCallsKept = 0;             // the longest the record of them grew
        size_t mostHostCallsOfACommand = 0;       // the most calls one command made
    };

    Monkey(HeadlessOptions gameOptions, Options options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    Result run();

private:
    bool startSession(Result& result);
    /// The next commands to give, one scenario line each.
    std::vector<std::string> nextCommands();
    /// A point inside the box of a node of the running scene, or anywhere on screen.
    pd::Vec2 somewhereToTouch();
    bool chance(int percent);
    int between(int low, int high);
    bool write(const std::string& line);
    /// Counts the calls the last command made (the record held `keptBefore` before it), and
    /// starts a new record once it holds too many.
    void boundHostCalls(size_t keptBefore, Result& result);

    struct State;
    std::unique_ptr<State> state_;
};
