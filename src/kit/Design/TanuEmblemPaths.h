#pragma once

#include "kit/Design/TanuPath.h"

namespace tanu::kit {

// Free paths more than one product's emblem is built from.
class TanuEmblemPaths {
  public:
    // A cloud resting on y 72, spanning x 20–81.
    static TanuPath cloud();
};

} // namespace tanu::kit
