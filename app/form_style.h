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

// Tahoma, with a CJK face behind it so that the Chinese texts render where
// Tahoma is missing or lacks the glyphs.
QFont FormFont(int pixelSize = 11);

// What both windows share: the form font, the button-face background and a
// fixed client size.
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

// A read-only, single-selection list in report style with grid lines and
// columns that size themselves to their contents.
QTableWidget* NewReportList(QWidget* parent, const QStringList& columnCaptions);

// The error box of the program: title "Veritond", error icon, one OK button.
void ShowErrorBox(QWidget* parent, const QString& text);
