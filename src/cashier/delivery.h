#pragma once
// The delivery customer lookup `delivery` (外送資料查詢系統), in its caller's data session: a member
// by number, phone, name or address, answering the member number.
#include <QString>
#include <string>

#include "ui/forms/stdforms.h"

class QComboBox;
class QLineEdit;

namespace hd::ui {
class ListGrid;
}  // namespace hd::ui

namespace hd::cashier {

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

}  // namespace hd::cashier
