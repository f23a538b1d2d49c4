#pragma once
// Three small notice windows that close on one touch: the invoice-printer troubleshooting notice
// `errorhint`, the e-invoice upload result `hintform1` and the about window `versview`.
#include <QStringList>
#include <functional>

#include "ui/forms/stdforms.h"

class QPlainTextEdit;
class QPushButton;

namespace hd::ui {

// The checkout opens it when the invoice printer does not answer; the sale is not saved after it.
class ErrorHint : public StdForms {
    Q_OBJECT
public:
    explicit ErrorHint(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    static const QStringList& steps();  // the six steps, in order
};

// Shows the opener's result text `txResult` (lines end with a carriage return); editable on screen,
// never stored.
class HintForm1 : public StdForms {
    Q_OBJECT
public:
    explicit HintForm1(const QString& txResult, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    QPlainTextEdit* textBox() const { return text_; }

private:
    QPlainTextEdit* text_ = nullptr;
};

// The program's version; a developer button (shown when the marker file sysinit.set is in the
// working folder) opens the window's site script prg/scr_versview in the text editor and prepares
// it when the editor closes (adjust.h).
class VersView : public StdForms {
    Q_OBJECT
public:
    explicit VersView(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);

    QString versionText() const;
    QPushButton* developerButton() const { return dev_; }
    void developer();

private:
    QPushButton* dev_ = nullptr;
};

}  // namespace hd::ui
