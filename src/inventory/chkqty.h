#pragma once
// The stock rebuild window `chkqty` (庫存檢核處理): one button recomputes the stock per warehouse
// and in total from the documents (stock.h) and says how it went.
#include <QPushButton>

#include "ui/forms/stdforms.h"

namespace hd::inventory {

class Chkqty : public ui::StdForms {
    Q_OBJECT
public:
    explicit Chkqty(db::DataSession& callerSession, QWidget* parent = nullptr);
    QPushButton *runBtn = nullptr, *closePic = nullptr, *helpPic = nullptr;
    void rebuild();
};

}  // namespace hd::inventory
