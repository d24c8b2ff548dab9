/*
 * Hands each frame's back key check to the one network.
 */
#include "adsdk/AdBackKey.h"

#include "adsdk/AdNetwork.h"

namespace adsdk {

void AdBackKey::onFrame(engine::Runtime& runtime) { AdNetwork::instance().takeBackKey(runtime); }

}  // namespace adsdk
