// The globals every scene shares. Scenes never pass data to each other directly: a scene that
// opens another writes one of these first, and the new scene reads it at creation. They live
// for the whole run, start from their values at load at each launch, and belong to the game
// thread. One table in Globals.cpp names each with its storage and value at load; resetting,
// describing and setting them all read that table.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Size.h"

class ZentrovaRewardListener;

/// Sound switch: guarded sounds play only while it is 1 (the title screen's toggle).
extern int MUSIC;
/// Destination of the next transit loading screen: 0 title, 1 level map, 2..7 View1..View6.
extern int LevelNo;
/// Factors for design x coordinates / y coordinates / uniform scales (1.0 after launch).
extern float SCALE_RATIO_X;
extern float SCALE_RATIO_Y;
extern float SCALE_RATIO;
/// The surface size in pixels, read at launch before the design resolution is set.
extern pd::Size ResolutionSize;
/// The surface height in pixels (turns the banner height into a fraction of the screen).
extern float Device_Resosultion_Height;
/// The bath toy (1..6) picked in the bath, shown again while towel drying.
extern int ToyNo;
/// Dress-up choice per category (1 dress, 2 belt, 3 cap, 4 goggles, 5 ribbon, 6 shoes):
/// item 1..8, or 0 for none. Indexes 0 and 7..9 are never used.
extern int DecoItem[10];
/// Number of the latest screenshot ("screenshot%d.png"); the first picture of a run is 1.
extern int SNAP;
/// True once a rewarded video has been reported loaded during this run.
extern bool LockManage;
/// Whether the transit loading screen asks the host for its rating prompt.
extern bool RateUsManage;
/// When false the level map moves its more-games button off screen.
extern bool IsMoreGames;
/// The object told about rewarded-video events, or null. Not owned.
extern ZentrovaRewardListener* zentrovaRewardListener;

/// Puts every global back to its value at load (a new launch in tests and headless runs).
void resetGlobals();

/// One shared global as the headless runner reports it.
struct GlobalValue {
    std::string name;
    std::vector<double> values;  // one value, or one per index for arrays and sizes
    bool isBool = false;
};
/// Every shared global with its current value, in the table's order, for dumps.
std::vector<GlobalValue> describeGlobals();
/// Sets the whole-number global `name` (MUSIC, LevelNo, ToyNo, SNAP; DecoItem takes one value
/// per index from 0; the flags LockManage, RateUsManage and IsMoreGames take 0 or 1), as a
/// scene before the next one would. Returns "" when it was set, else why not, and leaves the
/// global as it was.
std::string setGlobal(const std::string& name, const std::vector<int>& values);
