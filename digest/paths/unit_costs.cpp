#include "digest/paths/unit_costs.h"

#include "digest/paths/path_table.h"

namespace {

// Measured with the engine benchmark (script/bench engines, with the
// features switched off in turn; the least of interleaved runs, as the
// machine is shared); remeasure here when an engine changes speed.
struct MeasuredCost {
  AlgorithmSet Members;
  EnginePath Path;
  double NsPerByte;
};

constexpr MeasuredCost kCosts[] = {
    {{Algorithm::Crc32}, EnginePath::Portable, 2.3},
    {{Algorithm::Crc32}, EnginePath::Pclmul, 0.08},
    {{Algorithm::Crc32}, EnginePath::Vpclmul, 0.03},
    {{Algorithm::Md5}, EnginePath::Portable, 1.4},
    {{Algorithm::Sha1}, EnginePath::Portable, 1.1},
    {{Algorithm::Sha1}, EnginePath::ShaNi, 0.57},
    {{Algorithm::Sha224}, EnginePath::Portable, 2.45},
    {{Algorithm::Sha224}, EnginePath::ShaNi, 0.6},
    {{Algorithm::Sha256}, EnginePath::Portable, 2.45},
    {{Algorithm::Sha256}, EnginePath::ShaNi, 0.6},
    {MembersOf(JointKernel::Sha224Sha256), EnginePath::Portable, 4.9},
    {MembersOf(JointKernel::Sha224Sha256), EnginePath::ShaNi, 0.78},
    {{Algorithm::Sha384}, EnginePath::Portable, 1.6},
    {{Algorithm::Sha384}, EnginePath::Avx2, 1.37},
    {{Algorithm::Sha384}, EnginePath::Avx512, 1.12},
    {{Algorithm::Sha512}, EnginePath::Portable, 1.6},
    {{Algorithm::Sha512}, EnginePath::Avx2, 1.37},
    {{Algorithm::Sha512}, EnginePath::Avx512, 1.12},
    {MembersOf(JointKernel::Sha384Sha512), EnginePath::Portable, 3.16},
    {MembersOf(JointKernel::Sha384Sha512), EnginePath::Avx2, 2.26},
    {MembersOf(JointKernel::Sha384Sha512), EnginePath::Avx512, 2.0},
    {MembersOf(JointKernel::Md5Sha), EnginePath::Avx512ShaNi, 1.93},
    {{Algorithm::Ripemd160}, EnginePath::Portable, 1.75},
    {MembersOf(JointKernel::Md5Ripemd160), EnginePath::Portable, 1.85},
    {{Algorithm::Whirlpool}, EnginePath::Portable, 4.5},
    {{Algorithm::Whirlpool}, EnginePath::Avx512Gfni, 1.36},
    {MembersOf(JointKernel::Ripemd160Whirlpool), EnginePath::Avx512Gfni, 2.36},
};

}  // namespace

double CostPerByte(AlgorithmSet members) {
  const EnginePath path = UnitPath(members);
  for (const MeasuredCost& cost : kCosts) {
    if (cost.Members == members && cost.Path == path) return cost.NsPerByte;
  }
  return 1.0;  // unmeasured: somewhere in the middle
}
