// Runs the suite named by the first argument, or every suite; the remaining
// arguments go to Qt Test (test function names, -v2, ...).
#include <QTest>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "app/application.h"
#include "suites.h"

int main(int argc, char* argv[]) {
  VeritondApplication application(argc, argv);

  const std::vector<std::pair<const char*, std::function<std::unique_ptr<QObject>()>>> suites = {
      {"ApplicationTest", NewApplicationTest},     {"BusyWindowTest", NewBusyWindowTest},
      {"ChecksumCheckTest", NewChecksumCheckTest}, {"CompareValueTest", NewCompareValueTest},
      {"MainWindowTest", NewMainWindowTest},       {"OptionDialogTest", NewOptionDialogTest},
      {"ResultListTest", NewResultListTest},
  };
  const bool suiteNamed = argc > 1 && argv[1][0] != '-';
  std::vector<char*> qtestArgs = {argv[0]};
  for (int i = suiteNamed ? 2 : 1; i < argc; ++i) qtestArgs.push_back(argv[i]);

  int failures = 0;
  bool ran = false;
  for (const auto& [name, create] : suites) {
    if (suiteNamed && std::strcmp(argv[1], name) != 0) continue;
    ran = true;
    const std::unique_ptr<QObject> suite = create();
    failures += QTest::qExec(suite.get(), static_cast<int>(qtestArgs.size()), qtestArgs.data());
  }
  return ran ? failures : 2;
}
