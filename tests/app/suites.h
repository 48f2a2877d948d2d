#pragma once

#include <QObject>

#include <memory>

// The test suites of the desktop program, one Qt Test object each.
std::unique_ptr<QObject> NewApplicationTest();
std::unique_ptr<QObject> NewBusyWindowTest();
std::unique_ptr<QObject> NewChecksumCheckTest();
std::unique_ptr<QObject> NewCompareValueTest();
std::unique_ptr<QObject> NewMainWindowTest();
std::unique_ptr<QObject> NewOptionDialogTest();
std::unique_ptr<QObject> NewResultListTest();
