#pragma once

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

// Makes the pictures of resources/ reachable; safe to call more than once.
void InitArtwork();

// Tahoma, with a CJK face behind it (either of the two the package can bring)
// so that the Chinese texts render where Tahoma is missing or lacks the glyphs.
QFont FormFont(int pixelSize = 11);

// What both windows share: the form font, the button-face background (the
// desktop palette's, whichever it is at the time) and a fixed client size.
void ApplyFormLook(QWidget& form, QSize clientSize);

// Names a control (so that it can be found by name) and puts it at its place
// in client pixels.
template <typename Control>
Control* Place(Control* control, const char* name, QRect geometry) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(geometry);
  return control;
}

// A button glyph: resources/<name>.png, with <name>-disabled.png for the
// disabled state.
QIcon GlyphIcon(const QString& name);

// How tall a report list's rows are: as compact as the form font allows, or
// with room for a check box.
enum class ListRows { Compact, WithCheckBoxes };

// A read-only, single-selection list in report style with grid lines,
// columns that size themselves to their contents, and a header a little
// taller than its rows.
QTableWidget* NewReportList(QWidget* parent, const QStringList& columnCaptions, ListRows rows);

// The error box of the program: title "Veritond", error icon, one OK button.
void ShowErrorBox(QWidget* parent, const QString& text);
