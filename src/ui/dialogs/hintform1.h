#pragma once
// The e-invoice upload result `hintform1`, closed with one touch.
#include "ui/forms/stdforms.h"

class QPlainTextEdit;

namespace hd::ui {

// Shows the opener's result text `txResult` (lines end with a carriage return); editable on screen,
// never stored.
class HintForm1 : public StdForms {
    Q_OBJECT
public:
    explicit HintForm1(const QString& txResult, QWidget* parent = nullptr,
                       db::DataSession* callerSession = nullptr);
    QPlainTextEdit* textBox() const { return text_; }

protected:
    // Its own start: only the text; no colour, site script or entry row. It stays centred.
    void initForm1() override { placeForm(); }

private:
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace hd::ui
