#pragma once

#include <QString>

#include "job/task_outcome.h"

// What the window says of how a job ended: the state before the path in the
// file label, and the reason under the path in the label's tip (empty where
// the state says it all).
struct OutcomeText {
  QString State;
  QString Reason;
};

OutcomeText TextOf(const TaskOutcome& outcome);
