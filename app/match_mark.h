#pragma once

#include <Qt>

class QTableWidget;
class QTableWidgetItem;

// How the result list marks the row whose value matched an expected one: a
// light green behind both cells, a deeper green while the row is selected,
// and a check mark before the name, so that the mark reads without colour
// too. The cell texts stay as they are, so copies never carry the mark.
inline constexpr int MatchMarkRole = Qt::UserRole + 1;

void MarkMatchedRow(QTableWidgetItem& caption, QTableWidgetItem& value);

// Has list paint marked cells in the mark's colours, with a check mark that
// fits its rows.
void ShowMatchMarks(QTableWidget& list);
