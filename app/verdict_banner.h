#pragma once

#include <QFrame>

#include "app/verdict_text.h"

// A verdict shown so that it cannot be overlooked: a framed band with the
// mark's sign, its word in bold, then what it is about, only the source's
// name shortened to fit; a mismatch in the mark's red, a match in its green,
// a note in the window's own colours. The whole text is its tip.
class VerdictBanner : public QFrame {
 public:
  explicit VerdictBanner(QWidget* parent);

  void Show(const VerdictText& text);
  const VerdictText& Shown() const { return text_; }
  // What it shows after the word, as it fits now.
  QString ShownAfterWord() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont WordFont() const;
  QRect TextRect() const;

  VerdictText text_;
};
