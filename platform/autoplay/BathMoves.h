// BathMoves: the autoplay's plan for the bath, stage by stage: the tap on and off, a toy into
// the water, the tweezers over every hair ball and leaf and onto the dish, the toothbrush over
// the teeth, the cutter up to each claw, the soap over every bubble's place and the shower
// over every lathered one; then the next button. Stateless; the scene is the running one.
// Game thread only.
#pragma once

#include <random>

class View3;

namespace pd {

class Gesture;
struct Visit;

class BathMoves {
public:
    BathMoves() = delete;

    static void bath(View3& scene, Gesture& gesture, Visit& visit, std::mt19937& random);

private:
    static void pluck(View3& scene, Gesture& gesture, Visit& visit);
    static void brush(View3& scene, Gesture& gesture, Visit& visit);
    static void clip(View3& scene, Gesture& gesture, Visit& visit);
    static void soap(View3& scene, Gesture& gesture, Visit& visit);
    static void rinse(View3& scene, Gesture& gesture, Visit& visit);
};

}  // namespace pd
