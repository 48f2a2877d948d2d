#include "app/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance: the sRGB channels made linear, weighted as the eye
// sees them.
double Luminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double lighter = std::max(Luminance(a), Luminance(b));
  const double darker = std::min(Luminance(a), Luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

QColor ReadableColour(const QColor& background, std::initializer_list<QColor> candidates) {
  QColor closest;
  for (const QColor& candidate : candidates) {
    if (ContrastRatio(candidate, background) >= ReadableContrast) return candidate;
    if (!closest.isValid() ||
        ContrastRatio(candidate, background) > ContrastRatio(closest, background)) {
      closest = candidate;
    }
  }
  return closest;
}
