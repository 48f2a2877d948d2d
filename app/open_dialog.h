#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The main window's open dialog, titled "请选择文件": it takes any name, an
// existing file's or not. Kept for the window's lifetime, so that each use
// starts from the last name.
QFileDialog* NewOpenDialog(QWidget* parent);

// Asks for one name; returns it, or the empty name when the dialog is
// cancelled. Nothing of the dialog stays on screen afterwards.
QString AskFileName(QFileDialog& dialog);
