#pragma once
#include <memory>
#include <string>

namespace engine {

// How an image's pixels are turned before they are drawn. The default (no material) draws them as they are.
struct Material {
    std::string name;
    // Each colour becomes its luminance (alpha kept): a locked or unearned look.
    bool greyscale = false;
};

using MaterialPtr = std::shared_ptr<const Material>;

}  // namespace engine
