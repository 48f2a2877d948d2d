#include <gtest/gtest.h>
// Vectors arrive with the engine.
