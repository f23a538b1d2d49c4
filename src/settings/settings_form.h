#pragma once
// A settings window over a table of the settings engine: a form set in mode 3 that works in its
// caller's data session, with a header (title, help and keyboard pictures), the page frame built
// from the table, and the OK and cancel pictures below. Every control is a framework control named
// by its descriptor, so site scripts and tests find it; hidden controls are made too and stored.
//
// OK runs the one save of every settings window: the window's check over the values it would
// store, the audit rows where the table asks for them, the locked save of the settings file
// (core::SettingsFile::update of changedPart: only the controls whose value changed since the window
// opened, over the file as it is now, memory only once the file is written; an untouched control
// keeps every stored character), the closing message, and the window closes. A save that
// cannot be written says "W設定檔無法寫入:" with the reason and the window stays open, memory as
// it was. Cancel closes without touching the flag strings; boxes bound to table fields have
// written what they hold by then, as they do whenever they are left.
#include <QPushButton>
#include <vector>

#include "settings/settings_engine.h"
#include "ui/controls/controls.h"
#include "ui/forms/stdforms.h"

class QVBoxLayout;

namespace hd::ui {
class TabRows;
}

namespace hd::settings {

// The current-number box over a field of a one-row counter table ("seqno.outseqno"). What is typed
// is written when the box is left, under the counters' lock: when the field no longer holds what
// the box showed (another station took a number meanwhile), it asks with the current number, and
// "No" keeps the current number.
class CounterBox : public ui::STextBox {
    Q_OBJECT
public:
    CounterBox(QWidget* parent, const QString& name, const QString& source);
    void refreshFromData() override;
    void commitToData() override;
    // What the box last showed of the field.
    const std::string& shownValue() const { return shown_; }

private:
    std::string shown_;
};

class SettingsForm : public ui::StdForms {
    Q_OBJECT
public:
    // `openTables` opens the tables the bound boxes of the window show, in the caller's session;
    // they are closed with the window.
    SettingsForm(const SettingsWindowDef& def, db::DataSession* callerSession, QWidget* parent = nullptr,
                 const std::function<void(db::DataSession&)>& openTables = {});
    ~SettingsForm() override;

    const SettingsWindowDef& def() const { return def_; }
    ui::StdPage* pages() const { return pages_; }
    // The tabs in rows, when the table asks for them (else the frame's own tab bar).
    ui::TabRows* tabRows() const { return tabRows_; }
    // The page of a page number (not its tab place).
    QWidget* page(int pageNumber) const;
    // Shows the page of a page number.
    void showPage(int pageNumber);
    // A control (or button, label) by its object name.
    QWidget* control(const QString& name) const;
    template <class T>
    T* control(const QString& name) const {
        return qobject_cast<T*>(control(name));
    }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }

    // What the controls hold now, in table order.
    std::vector<ControlValue> values() const;
    // The values as they opened.
    const std::vector<ControlValue>& loaded() const { return loaded_; }

    // The pictures. okClick answers whether the save was made (the window then closes).
    bool okClick();
    void cancelClick();
    void helpClick();
    void keyboardClick();

    void done(int r) override;

private:
    // Controls that share a page, row and column stand in one cell, in table order.
    struct Cell;
    std::vector<Cell> controlCells();
    void layOutCells(const std::vector<Cell>& cells);
    void buildFooter(QVBoxLayout* outer);
    void build();
    QWidget* makeControl(const SettingDef& d, const ControlValue& v, QWidget* page);

    const SettingsWindowDef& def_;
    std::vector<ControlValue> loaded_;
    std::vector<QWidget*> controls_;   // by table entry
    std::vector<QString> shown_;       // what each text box showed when it opened
    std::vector<std::string> opened_;  // aliases the window opened
    ui::StdPage* pages_ = nullptr;
    ui::TabRows* tabRows_ = nullptr;
};

// The printer choice of a name box: the chosen printer's name into the box. A cancelled choice
// leaves the name as it was: an emptied name would stop that printer at the next save. True when a
// printer was chosen.
bool choosePrinterInto(QLineEdit* box);
// The printer a name box names becomes the current printer, when this station has a printer of
// that name: another name would turn the current printer into a PDF file.
void makePrinterCurrent(const QString& name);

// A picture button of a settings window: jpg/<file> of the working folder when the site has it,
// else the style's icon, with the caption under it.
QPushButton* pictureButton(QWidget* parent, const QString& name, const QString& caption, const QString& file,
                           int standardIcon, int width = 96, int height = 44);

}  // namespace hd::settings
