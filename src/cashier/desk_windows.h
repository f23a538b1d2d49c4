#pragma once
// The front desk's small windows around the sales screen, each in its caller's data session:
//   dateopt        the cashier's daily menu (日報表操作視窗): the day's reports, and the rental,
//                  entry and reservation windows of the modules switched on, opened by name;
//   ticketlist     the open sale's ticket numbers (銷售票券明細瀏覽視窗), checked against TICKET;
//   delivery       the delivery customer lookup (外送資料查詢系統): a member by number, phone, name
//                  or address, answering the member number;
//   printgroup     a receipt printer's print group (收據n列印組別選擇視窗), written into string 3;
//   lookprintgroup its goods-kind picker over the caller's list of kinds (kindno, selmk).
#include <QString>
#include <QStringList>

#include "core/named/basic.h"
#include "platform/db/session.h"
#include "ui/controls/setting_edits.h"
#include "ui/forms/stdforms.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace hd::ui {
class FGetKey;
class ListGrid;
}  // namespace hd::ui

namespace hd::cashier {

class Dateopt : public ui::StdForms {
    Q_OBJECT
public:
    explicit Dateopt(db::DataSession& caller, QWidget* parent = nullptr);
    QPushButton* button(const QString& name) const;
    // The buttons shown, top to bottom.
    QStringList rows() const;

private:
    void openReport(const QString& window, int right);
    void openModule(const QString& window, const QVariantList& args);
};

class Ticketlist : public ui::StdForms {
    Q_OBJECT
public:
    explicit Ticketlist(db::DataSession& caller, QWidget* parent = nullptr);
    ui::FGetKey* keyField() const { return key_; }
    ui::ListGrid* list() const { return grid_; }
    // The number in the box, entered as when the box is left.
    void enter();
    void deleteRow();  // 刪除
    void keyboard();   // the keyboard button

private:
    ui::FGetKey* key_;
    ui::ListGrid* grid_;
};

class Delivery : public ui::StdForms {
    Q_OBJECT
public:
    // `phone`: when not blank, searched for as a phone number at once.
    Delivery(db::DataSession& caller, const QString& phone, QWidget* parent = nullptr);
    ~Delivery() override;
    QComboBox* field() const { return field_; }
    QLineEdit* searchBox() const { return box_; }
    ui::ListGrid* list() const { return grid_; }
    void search(bool fromButton);  // the search button (true), or the box left holding text
    void clear();                  // 清除
    void ok();
    void cancel();
    void pickRow(int row);  // a tap on a row's number: hands it back with its name, phone, address
    // What a caller may receive besides the answer.
    QString lcCtmname, lcTel1, lcAddresss, cRetvalue;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::string alias_;
    QComboBox* field_;
    QLineEdit* box_;
    ui::ListGrid* grid_;
};

class Printgroup : public ui::StdForms {
    Q_OBJECT
public:
    Printgroup(int printer, db::DataSession& caller, QWidget* parent = nullptr);
    QLineEdit* groupBox() const { return box_; }
    void pick();  // the goods kinds
    void ok();    // written into string 3 and the settings file saved

private:
    int printer_;
    QLineEdit* box_;
    ui::SettingEdits edits_;  // the group as stored, the fill of a new site too: its readers take it
};

// The print group setting of receipt printer 1 … 4.
const settings::named::Text& printGroupSetting(int printer);

// lookprintgroup over the caller's selected cursor of kinds: the chosen kinds in grid order, each
// trimmed and followed by a comma; blank when cancelled or closed by a tap on a kind's text.
QString lookprintgroup(db::DataSession& caller, QWidget* parent = nullptr);

void registerDeskWindows();

}  // namespace hd::cashier
