// BathTools: what the bath's grooming tools do while the finger moves them: the tweezers pluck
// hair balls and leaves onto the dish, the toothbrush wipes the teeth clean, the cutter clips
// one claw per pick-up, the soap grows the lather and the shower rinses it away. Picking a tool
// up and putting it back are the scene's (View3). Held by value inside its View3, which must
// outlive it; it keeps no state of its own beyond the scene's members. Game thread only.
#pragma once

#include "engine/base/Vec2.h"

class View3;
namespace pd {
class Sprite;
}

class BathTools {
public:
    explicit BathTools(View3& view) : view_(view) {}
    BathTools(const BathTools&) = delete;
    BathTools& operator=(const BathTools&) = delete;

    /// One move of the finger at `p` (layer space) with that tool held.
    void tweezersMoved(pd::Vec2 p);
    void brushMoved(pd::Vec2 p);
    void cutterMoved(pd::Vec2 p);
    void soapMoved(pd::Vec2 p);
    void showerMoved(pd::Vec2 p);

    /// Takes the shower off the wall at `p` with its spray running.
    void pickUpShower(pd::Vec2 p);
    /// The finger lets the shower go before the rinse is done: it returns to the wall.
    void putBackShower();

private:
    /// Plucks the first item in the fur under the tweezers' tip; true when one was taken.
    bool pluck();
    /// Lays the held item on the dish when the dish is ready under the tip.
    void layOnDish();
    /// The dish slides in beside the tub, or back out beyond the right edge, in 0.3 s.
    void slideDish(bool in);
    void teethClean();
    /// Clips claw `claw` (0..3) of paw A or B.
    void clip(bool pawA, int claw);
    void latherDone();
    void rinseDone();
    /// The spray stops and the shower flies back to the wall in 0.7 s.
    void showerHome();
    /// A task finished with `tool`: a bark, the tool back on the tray and unusable from now on,
    /// `nextStage` armed after 0.7 s and the sparkle over the puppy.
    void taskDone(pd::Sprite* tool, bool View3::*held, const char* bark, int nextStage);
    /// toolProbe to the finger plus `offset` (times the axis ratios).
    void moveProbe(pd::Vec2 p, pd::Vec2 offset);

    View3& view_;
};
