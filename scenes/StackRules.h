// The rules a sane scene stack keeps, whatever a player (or a toddler's palm) did: the runner
// checks them after every command of a monkey and on `expect sane`. They are the game's own
// rules, so they sit beside the scenes. Game thread only.
#pragma once

#include <string>

/// What is wrong with the scene stack, or "" when it is sane: a scene runs (unless the game
/// asked to end), at most one leave popup, only on top and only over an activity, the top scene
/// running and the ones below suspended once no transition runs, and the music paused while an
/// unanswered popup shows.
std::string sceneStackProblem();
