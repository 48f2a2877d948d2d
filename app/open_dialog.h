#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

// The window's file dialogs: Chinese to the last column (app/file_details.h),
// the same on every desktop, filter "所有文件". Its name field takes the name
// typed, on Enter too while its completion list is open. Kept for the
// window's lifetime, so that each use starts from the last name.
QFileDialog* NewFileDialog(QWidget* parent, const QString& title, const QString& objectName,
                           QFileDialog::FileMode mode);

// The main window's open dialog, titled "请选择文件": it takes any name, an
// existing file's or not.
QFileDialog* NewOpenDialog(QWidget* parent);

// Asks for one name; returns it, or the empty name when the dialog is
// cancelled. Nothing of the dialog stays on screen afterwards.
QString AskFileName(QFileDialog& dialog);
