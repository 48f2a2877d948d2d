#pragma once

// The test suites of the desktop program, one Qt Test object each. A suite
// registers itself from its file, and is run by its file's name without
// "_test.cpp" ("checksum_check"), the name tests/app/CMakeLists.txt gives
// it: a suite is named in one place only.

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Suite {
  std::string Name;
  std::function<std::unique_ptr<QObject>()> Create;
};

// Every registered suite.
std::vector<Suite>& Suites();

class SuiteRegistration {
 public:
  // file: the suite's __FILE__.
  SuiteRegistration(const char* file, std::function<std::unique_ptr<QObject>()> create);
};

#define REGISTER_APP_SUITE(Class)              \
  const SuiteRegistration Class##Registration( \
      __FILE__, [] { return std::unique_ptr<QObject>(std::make_unique<Class>()); })
