#pragma once

#include <Qt>

#include <array>
#include <cstdint>

#include "job/hash_results.h"

class QColor;
class QIcon;
class QTableWidget;
class QTableWidgetItem;

// How the result list marks a row whose value was compared with an expected
// one: a match with a light green behind both cells and a check mark before
// the name, a mismatch with a light red and a cross, each a deeper shade
// while the row is selected, so that the mark reads without colour too. The
// cell texts stay as they are, so copies never carry the mark.
enum class RowMark : std::uint8_t { None, Match, Mismatch };

// One mark per row of ResultRows.
using RowMarks = std::array<RowMark, RowCount>;

inline constexpr int MatchMarkRole = Qt::UserRole + 1;

void MarkRow(QTableWidgetItem& caption, QTableWidgetItem& value, RowMark mark);

// The marks' colours: behind a marked text, and of the sign and a frame.
QColor MarkBackground(RowMark mark);
QColor MarkInk(RowMark mark);
// The check mark or the cross of a mark.
QIcon MarkSign(RowMark mark);

// Of two marks of one row, the one shown: a mismatch before a match.
constexpr RowMark Stronger(RowMark a, RowMark b) {
  if (a == RowMark::Mismatch || b == RowMark::Mismatch) return RowMark::Mismatch;
  return a == RowMark::Match || b == RowMark::Match ? RowMark::Match : RowMark::None;
}

// Has list paint marked cells in the marks' colours, with signs that fit its
// rows.
void ShowMatchMarks(QTableWidget& list);
