// ActivityMoves: the autoplay's plan for each activity but the bath (BathMoves has that one):
// given the scene as it is now, the next gesture a child following the hints would make, or
// none while the scene is busy. Stateless; the scene is the running one, the visit the
// autoplay's memory of it. Game thread only.
#pragma once

#include <random>

class TowelView;
class View1;
class View2;
class View4;
class View5;
class View6;

namespace pd {

class Gesture;
struct Visit;

class ActivityMoves {
public:
    ActivityMoves() = delete;

    /// Rubbish into the bin, clothes into the basket, things to their places, the stains mopped.
    static void room(View1& scene, Gesture& gesture, Visit& visit);
    /// The wished food to the puppy's mouth, five times.
    static void kitchen(View2& scene, Gesture& gesture, Visit& visit);
    /// The towel over every drop still on the fur.
    static void towel(TowelView& scene, Gesture& gesture, Visit& visit);
    /// One item of each category; the first locked item met is unlocked by a watched video.
    static void dressUp(View4& scene, Gesture& gesture, Visit& visit, std::mt19937& random);
    /// The backdrop asked for, a photo, the first photo shared; two photos, then on.
    static void studio(View5& scene, Gesture& gesture, Visit& visit);
    /// A jump a little before each of the player's obstacles; then the result panel's next.
    static void race(View6& scene, Gesture& gesture, Visit& visit);
};

}  // namespace pd
