// A kit file that reaches up into the scenes: the include rules must name this line.
#include "kit/ReachesUp.h"
#include "scenes/SceneRoutes.h"
