#include "state/Globals.h"

#include <algorithm>
#include <iterator>

#include "host/ZentrovaCallbacks.h"

int MUSIC = 1;
int LevelNo = 0;
float SCALE_RATIO_X = 0.0f;
float SCALE_RATIO_Y = 0.0f;
float SCALE_RATIO = 0.0f;
pd::Size ResolutionSize{0.0f, 0.0f};
float Device_Resosultion_Height = 0.0f;
int ToyNo = 1;
int DecoItem[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
int SNAP = 0;
bool LockManage = false;
bool RateUsManage = false;
bool IsMoreGames = true;
ZentrovaRewardListener* zentrovaRewardListener = nullptr;

void resetGlobals() {
    MUSIC = 1;
    LevelNo = 0;
    SCALE_RATIO_X = SCALE_RATIO_Y = SCALE_RATIO = 0.0f;
    ResolutionSize = pd::Size{0.0f, 0.0f};
    Device_Resosultion_Height = 0.0f;
    ToyNo = 1;
    std::fill(std::begin(DecoItem), std::end(DecoItem), 0);
    SNAP = 0;
    LockManage = false;
    RateUsManage = false;
    IsMoreGames = true;
    zentrovaRewardListener = nullptr;
    ZentrovaSetUnclaimedRewardKeeper(nullptr);  // a new launch owes no reward
}
