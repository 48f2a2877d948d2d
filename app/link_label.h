#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// A link label: its whole text one link, and one Tab stop. Tab lands on the
// link itself, so Enter opens it, and the next Tab moves on.
class LinkLabel : public QLabel {
 public:
  LinkLabel(const QString& target, const QString& shownText, QWidget* parent);

  // Qt's rich text takes a link's colour from the application's palette when
  // the text is set, not from the label's when it is painted, so the colour
  // is written into the text.
  void SetLinkColour(const QColor& colour);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  QString target_;
  QString shownText_;
};
