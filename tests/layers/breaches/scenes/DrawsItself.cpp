// A scene that opens a window of its own: the include rules must name this line.
#include <SDL.h>
#include "engine/core/Director.h"
