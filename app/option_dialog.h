#pragma once

#include <QDialog>

#include "job/hash_results.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

// The options dialog: which rows the result list shows, and the letter case
// of its values. Its ticks are its only state, loaded each time it is shown.
class TForm2 : public QDialog {
  Q_OBJECT

 public:
  // Modal results of exec().
  static constexpr int mrOk = 1;
  static constexpr int mrCancel = 2;

  TForm2(::HashResults& results, QWidget* parent);

  void FormShow();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();

  // Every way of closing without a save ends with mrCancel.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  // The dialog has no minimise button, yet some window managers offer the
  // action anyway, and minimising a modal dialog hides the whole program
  // with it: the dialog comes straight back instead.
  void changeEvent(QEvent* event) override;

 private:
  void TickEveryRow(bool ticked);

  ::HashResults& results_;
  QTableWidget* ListView1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
};
