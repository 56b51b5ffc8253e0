#pragma once
// A named picture for the gallery: a layer tree built for a time t, drawn at a size and scale.

#include "toolkit/layer/Layer.h"

#include <functional>
#include <string>

namespace vorn {

struct GalleryScene {
    std::string name;    // file name stem and command-line name: lower case, digits and '-'
    std::string summary; // one line for --list
    double scale = 2;    // device pixels per point
    double time = 1;     // the moment drawn
    std::function<LayerTree(double t)> build;
};

} // namespace vorn
