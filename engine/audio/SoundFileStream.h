#pragma once

#include <sndfile.h>

#include "engine/assets/AssetStream.h"

namespace Engine {

/// Internal to engine/audio (it brings libsndfile's header): opens the sound in `file` for
/// libsndfile to decode, reading and seeking the stream as it asks (sf_open_virtual), so a
/// sound decodes the same from a folder, the packed archive or a phone's package. `file` must
/// stay open, and in place, until the SNDFILE is closed. Null on failure (sf_strerror(nullptr)
/// says why).
SNDFILE* OpenSoundFile(AssetStream& file, SF_INFO& info);

}  // namespace Engine
