#pragma once

#include <QString>

// A result row's tip: the algorithm's description and, when the row has a
// value, the whole value under it in groups of eight digits, as many groups
// to a line as fit in width pixels, in a fixed-width font. The list and its
// copies keep the value as one word; only the tip breaks it up.
QString ValueTip(const QString& description, const QString& value, int width);
