#pragma once
// The membership expiry reminder `hintform` after a login.
#include <string>

#include "ui/forms/stdforms.h"

namespace hd::ui {
class ListGrid;
}  // namespace hd::ui

namespace hd::sales {

// 提醒精靈視窗: the members whose membership ends within the set days.
class Hintform : public ui::StdForms {
    Q_OBJECT
public:
    explicit Hintform(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    ~Hintform() override;
    ui::ListGrid* grid = nullptr;
    std::string list;  // the alias of the list

private:
    void cellDoubleClicked(int column);
};

}  // namespace hd::sales
