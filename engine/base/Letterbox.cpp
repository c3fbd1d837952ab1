#include "engine/base/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace pd {

Letterbox Letterbox::fit(int surfaceWidth, int surfaceHeight, int aspectWidth, int aspectHeight) {
    Letterbox box;
    box.width = std::max(surfaceWidth, 1);
    box.height = std::max(surfaceHeight, 1);
    if (surfaceWidth < 1 || surfaceHeight < 1 || aspectWidth < 1 || aspectHeight < 1) return box;
    // Compare the shapes in integers, so a surface of exactly the right shape has no bars.
    const long long wide = static_cast<long long>(surfaceWidth) * aspectHeight;
    const long long tall = static_cast<long long>(surfaceHeight) * aspectWidth;
    if (wide > tall) {
        // Wider than the picture: bars left and right.
        const double w = static_cast<double>(surfaceHeight) * aspectWidth / aspectHeight;
        box.width = std::clamp(static_cast<int>(std::lround(w)), 1, surfaceWidth);
        box.x = (surfaceWidth - box.width) / 2;
    } else if (wide < tall) {
        // Taller than the picture: bars above and below.
        const double h = static_cast<double>(surfaceWidth) * aspectHeight / aspectWidth;
        box.height = std::clamp(static_cast<int>(std::lround(h)), 1, surfaceHeight);
        box.y = (surfaceHeight - box.height) / 2;
    }
    return box;
}

}  // namespace pd
