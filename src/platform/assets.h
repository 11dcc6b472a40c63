#pragma once

#include <memory>
#include <string>

#include "platform/math.h"

namespace dv {

/// A picture from content/, with the pixel size of its file (its native size).
struct Sprite {
    std::string name;
    std::string path;
    Vec2 pixelSize;
};

/// A sound from content/; `length` in seconds.
struct AudioClip {
    std::string name;
    std::string path;
    float length = 0;
};

/// A font face by its content name; the window frontend maps it to a file.
struct Font {
    std::string name;
    std::string path;
    int faceIndex = 0;
};

using SpriteRef = std::shared_ptr<const Sprite>;
using AudioClipRef = std::shared_ptr<const AudioClip>;
using FontRef = std::shared_ptr<const Font>;

}  // namespace dv
