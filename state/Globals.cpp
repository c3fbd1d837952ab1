/*
 * Defines the shared globals and a table that ties each one's name to its storage and its value at
 * load. Resetting, describing and setting walk that table and let std::visit choose the branch for
 * the storage's type, so a global of an existing kind needs a row here besides its definition and
 * needs no new branch. The reset also runs once while this file's statics are initialised, which
 * is when the globals first take their table values.
 */
#include "state/Globals.h"

#include <iterator>
#include <type_traits>
#include <variant>

// Each starts from its row's value at load below (set once as this file is loaded).
int MUSIC;
int LevelNo;
float SCALE_RATIO_X;
float SCALE_RATIO_Y;
float SCALE_RATIO;
pd::Size ResolutionSize;
float Device_Resosultion_Height;
int ToyNo;
int DecoItem[10];
int SNAP;
bool LockManage;
bool RateUsManage;
bool IsMoreGames;
ZentrovaRewardListener* zentrovaRewardListener;

namespace {

// The storage's type is the global's kind: whole numbers, lists of them and flags can be set
// from outside; ratios, the surface size and the listener are only reported.
using DecoSlots = int (*)[10];
using Storage = std::variant<int*, float*, bool*, pd::Size*, DecoSlots, ZentrovaRewardListener**>;

// A double holds a flag, a float or a 32-bit int exactly, so a single field can carry the starting
// value of each kind.
struct Global {
    const char* name;
    Storage storage;
    double atLoad;  // every element of a list or size; a listener starts null
};

// Row order is the order describeGlobals reports. Rows hold addresses, not copies, so a dump sees
// the current values.
const Global kGlobals[] = {
    {"MUSIC", &MUSIC, 1.0},
    {"LevelNo", &LevelNo, 0.0},
    {"SCALE_RATIO_X", &SCALE_RATIO_X, 0.0},
    {"SCALE_RATIO_Y", &SCALE_RATIO_Y, 0.0},
    {"SCALE_RATIO", &SCALE_RATIO, 0.0},
    {"ResolutionSize", &ResolutionSize, 0.0},
    {"Device_Resosultion_Height", &Device_Resosultion_Height, 0.0},
    {"ToyNo", &ToyNo, 1.0},
    {"DecoItem", &DecoItem, 0.0},
    {"SNAP", &SNAP, 0.0},
    {"LockManage", &LockManage, 0.0},
    {"RateUsManage", &RateUsManage, 0.0},
    {"IsMoreGames", &IsMoreGames, 1.0},
    {"zentrovaRewardListener", &zentrovaRewardListener, 0.0},
};

// Merges several lambdas into one callable. Overload resolution on the stored pointer's type then
// picks the branch to run.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// C++17 needs this guide to deduce the lambda types from the braces in Overloaded{...}.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// There is no catch-all branch here, so adding a type to Storage stops this from compiling until
// the new type has a reset of its own.
void reset(const Global& g) {
    const double v = g.atLoad;
    std::visit(Overloaded{[v](int* p) { *p = static_cast<int>(v); }, [v](float* p) { *p = static_cast<float>(v); },
                          [v](bool* p) { *p = v != 0.0; },
                          [v](pd::Size* p) {
                              *p = pd::Size{static_cast<float>(v), static_cast<float>(v)};
                          },
                          [v](DecoSlots p) {
                              for (int& slot : *p) slot = static_cast<int>(v);
                          },
                          [](ZentrovaRewardListener** p) { *p = nullptr; }},
               g.storage);
}

// Flags come out as 1.0 or 0.0 with isBool set. The listener is reported the same way: whether one
// is set, not which.
GlobalValue describe(const Global& g) {
    return std::visit(
        Overloaded{
            [&g](int* p) {
                return GlobalValue{g.name, {static_cast<double>(*p)}, false};
            },
            [&g](float* p) {
                return GlobalValue{g.name, {static_cast<double>(*p)}, false};
            },
            [&g](bool* p) {
                return GlobalValue{g.name, {*p ? 1.0 : 0.0}, true};
            },
            [&g](pd::Size* p) {
                return GlobalValue{g.name, {static_cast<double>(p->width), static_cast<double>(p->height)}, false};
            },
            [&g](DecoSlots p) {
                // Starts with no values, since the loop appends one per slot in index order.
                GlobalValue out{g.name, {}, false};
                for (int slot : *p) out.values.push_back(slot);
                return out;
            },
            [&g](ZentrovaRewardListener** p) {
                return GlobalValue{g.name, {*p ? 1.0 : 0.0}, true};
            }},
        g.storage);
}

// Must stay below kGlobals: statics in one file are initialised from top to bottom, and the reset
// walks that table. The comma drops the void result and leaves true to store.
const bool kSetAtLoad = (resetGlobals(), true);

}  // namespace

void resetGlobals() {
    for (const Global& g : kGlobals) reset(g);
}

std::vector<GlobalValue> describeGlobals() {
    (void)kSetAtLoad;
    std::vector<GlobalValue> out;
    for (const Global& g : kGlobals) out.push_back(describe(g));
    return out;
}

// Each branch checks the values before it writes, which is why a refused call changes nothing.
std::string setGlobal(const std::string& name, const std::vector<int>& values) {
    // Serves two cases: a name with no row, and a row whose type is only reported, such as
    // SCALE_RATIO.
    const std::string unknown = "there is no whole-number global " + name;
    for (const Global& g : kGlobals) {
        if (name != g.name) continue;
        return std::visit(Overloaded{[&](int* p) -> std::string {
                                         if (values.size() != 1) return name + " takes one value";
                                         *p = values[0];
                                         return "";
                                     },
                                     [&](bool* p) -> std::string {
                                         if (values.size() != 1 || (values[0] != 0 && values[0] != 1))
                                             return name + " takes 0 or 1";
                                         *p = values[0] == 1;
                                         return "";
                                     },
                                     [&](DecoSlots p) -> std::string {
                                         // Taken from the pointer's type: int (*)[10] loses its
                                         // pointer and gives an extent of 10, so the limit and the
                                         // message follow the alias.
                                         constexpr size_t kSlots = std::extent_v<std::remove_pointer_t<DecoSlots>>;
                                         if (values.empty() || values.size() > kSlots) {
                                             return name + " takes 1 to " + std::to_string(kSlots) +
                                                    " values, from index 0";
                                         }
                                         // A short list leaves the later slots alone: {4, 2}
                                         // writes indexes 0 and 1 and keeps 2 to 9.
                                         for (size_t i = 0; i < values.size(); ++i) (*p)[i] = values[i];
                                         return "";
                                     },
                                     [&](auto) { return unknown; }},
                          g.storage);
    }
    return unknown;
}
