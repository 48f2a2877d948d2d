#include "app/link_label.h"

#include <QFocusEvent>

LinkLabel::LinkLabel(const QString& target, const QString& shownText, QWidget* parent)
    : QLabel(parent), target_(target), shownText_(shownText) {
  setTextFormat(Qt::RichText);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  SetLinkColour(palette().color(QPalette::Link));
}

void LinkLabel::SetLinkColour(const QColor& colour) {
  setText(QStringLiteral("<a href=\"%1\" style=\"color:%3\">%2</a>")
              .arg(target_.toHtmlEscaped(), shownText_.toHtmlEscaped(), colour.name()));
}

void LinkLabel::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
    QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
  }
}
