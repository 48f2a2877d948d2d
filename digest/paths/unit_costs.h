#pragma once

// What a unit of work costs on the paths the engines take, so that the job
// can pick the joint kernels that save the most time and hand its threads
// the costliest units first.

#include "digest/algorithms.h"

// Nanoseconds per byte of members run as one unit (one engine, or a joint
// kernel's members together) on UnitPath(members).
double CostPerByte(AlgorithmSet members);
