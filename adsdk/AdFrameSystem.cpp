/*
 * Passes each frame on to the network, which advances its clock.
 */
#include "adsdk/AdFrameSystem.h"

#include "adsdk/AdNetwork.h"

namespace adsdk {

void AdFrameSystem::onFrame(engine::Runtime& runtime) { AdNetwork::instance().frame(runtime); }

}  // namespace adsdk
