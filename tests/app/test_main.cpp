// Runs the suite named by the first argument, or every suite; the remaining
// arguments go to Qt Test (test function names, -v2, ...).
#include <QTest>

#include <algorithm>
#include <string_view>

#include "app/application.h"
#include "suites.h"

std::vector<Suite>& Suites() {
  static std::vector<Suite> suites;
  return suites;
}

SuiteRegistration::SuiteRegistration(const char* file,
                                     std::function<std::unique_ptr<QObject>()> create) {
  std::string_view name = file;
  name.remove_prefix(name.rfind('/') + 1);
  constexpr std::string_view kEnding = "_test.cpp";
  if (name.ends_with(kEnding)) name.remove_suffix(kEnding.size());
  Suites().push_back({std::string(name), std::move(create)});
}

int main(int argc, char* argv[]) {
  VeritondApplication application(argc, argv);

  std::vector<Suite>& suites = Suites();
  std::sort(suites.begin(), suites.end(),
            [](const Suite& a, const Suite& b) { return a.Name < b.Name; });
  const bool suiteNamed = argc > 1 && argv[1][0] != '-';
  std::vector<char*> qtestArgs = {argv[0]};
  for (int i = suiteNamed ? 2 : 1; i < argc; ++i) qtestArgs.push_back(argv[i]);

  int failures = 0;
  bool ran = false;
  for (const Suite& suite : suites) {
    if (suiteNamed && suite.Name != argv[1]) continue;
    ran = true;
    const std::unique_ptr<QObject> tests = suite.Create();
    failures += QTest::qExec(tests.get(), static_cast<int>(qtestArgs.size()), qtestArgs.data());
  }
  return ran ? failures : 2;
}
