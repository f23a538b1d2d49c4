#pragma once
// The batch ticket window `ttickadd` (整批票券產生處理), opened from the ticket window's batch picture in
// that window's data session. Its five fields live in a one-row work cursor of the session, so the
// framework boxes show and read them as they do any field; OK runs generateBatch.
#include <QPushButton>
#include <functional>
#include <memory>

#include "platform/text/dates.h"
#include "tickets/batch.h"
#include "tickets/form_row.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class FGetKey;
class GetKey;
}  // namespace hd::ui

namespace hd::tickets {

class Ttickadd : public ui::StdForms {
    Q_OBJECT
public:
    Ttickadd(db::DataSession& ticketSession, QWidget* parent = nullptr);
    ~Ttickadd() override;

    ui::GetKey *datadate = nullptr, *days = nullptr, *start = nullptr, *count = nullptr;
    ui::FGetKey* goodno = nullptr;
    QPushButton *datePic = nullptr, *itemPic = nullptr, *keyBtn = nullptr, *okBtn = nullptr,
                *cancelBtn = nullptr;

    // Replaceable by tests: the ticket item list and the date picker.
    std::function<QString()> pickItem;
    std::function<Date(const Date&)> pickDate;

    BatchRequest request();
    void okClick();
    void cancelClick();
    void itemClick();
    void dateClick();

private:
    db::Cursor& form();
    std::unique_ptr<FormRow> row_;
};

}  // namespace hd::tickets
