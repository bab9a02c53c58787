// The launcher's splash artwork, drawn in code so the program ships no image file and the
// picture stays sharp: a 437 x 260 pixel card with the product's mark and name.
#pragma once

#include <QImage>

namespace SplashArt {

constexpr int kWidth = 437;
constexpr int kHeight = 260;

// The finished picture at its design size.
QImage picture();

} // namespace SplashArt
