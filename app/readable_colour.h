#pragma once

#include <QColor>

#include <initializer_list>

// What small text needs to be read on its background: a contrast ratio of at
// least 4.5, as the web's accessibility guidelines measure it.
inline constexpr double ReadableContrast = 4.5;

// The contrast ratio of two colours, from 1 (none) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The first of candidates that is readable on background or, when none is,
// the one that comes closest.
QColor ReadableColour(const QColor& background, std::initializer_list<QColor> candidates);
