#pragma once
// PNG and JPEG decoding from bytes already in memory; nothing else is accepted.
#include <string_view>

#include "engine/net/DecodedImage.h"

namespace engine {

// Thread-safe: downloads decode on the worker, files on the main thread.
ImageResult decodeImage(std::string_view bytes, const ImageLimits& limits = {});

}  // namespace engine
