/*
 * Five curves run from (34, 72) over the top to (72, 72); closing the path draws the flat base.
 */
#include "kit/Design/TanuEmblemPaths.h"

namespace tanu::kit {

TanuPath TanuEmblemPaths::cloud()
{
    return TanuPath()
        .moveTo(34, 72)
        .curveTo(24, 72, 20, 64, 24, 58)
        .curveTo(26, 52, 32, 50, 36, 52)
        .curveTo(38, 42, 48, 38, 56, 42)
        .curveTo(62, 36, 74, 40, 74, 50)
        .curveTo(82, 52, 82, 72, 72, 72)
        .close();
}

} // namespace tanu::kit
