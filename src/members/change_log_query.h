#pragma once
// The member change-log query `msearchlog`: the rows of MSEARCHLOG of a range of dates, staff and
// members and one kind of change, in a work table shown in a grid; `lookmsearchlog` shows the
// member text before and after the current row's change. Nothing is written to the log.
#include <QComboBox>
#include <QPushButton>
#include <functional>
#include <string>

#include "platform/text/dates.h"
#include "ui/forms/stdforms.h"

class QGridLayout;

namespace hd::ui {
class ListGrid;
class PChoiceW;
class PChoiceX;
}  // namespace hd::ui

namespace hd::members {

struct ChangeLogFilter {
    Date from, to;                     // both included; an empty `to` finds nothing
    std::string staffFrom, staffTo;    // blank: no bound
    std::string memberFrom, memberTo;  // blank: no bound
    std::string kind;                  // "新增", "修改", "刪除"; "全部" or blank for every kind
};

// The columns of the work table, the log's nine fields with the staff member's name.
const std::vector<std::string>& changeLogFields();

// Replaces the rows of the work table `workAlias` with the log rows that pass the filter, by date
// then time (text order, so a 'HH:MM' row comes before the 'HH:MM:SS' rows of its minute), each
// with the name of its staff member (blank without one). Answers how many there are.
long long readChangeLog(db::DataSession& s, const std::string& workAlias, const ChangeLogFilter& f);

class Msearchlog : public ui::StdForms {
    Q_OBJECT
public:
    explicit Msearchlog(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    ~Msearchlog() override;

    ui::PChoiceX* dates = nullptr;    // "查詢日期 從" … "至"
    ui::PChoiceW* staff = nullptr;    // "異動人員 從" … "至"
    ui::PChoiceW* members = nullptr;  // "會員代號 從" … "至"
    QComboBox* kind = nullptr;        // "異動別"
    ui::ListGrid* grid = nullptr;
    std::string workAlias;

    // Seams (the real windows unless set).
    std::function<QString()> pickStaff, pickMember;
    std::function<Date(const Date&)> pickDate;
    std::function<void()> showText;  // the viewer over the current row

    void readClick();
    void clearClick();
    // The viewer's two texts of the current row.
    std::pair<QString, QString> currentTexts();

protected:
    void initFormSet() override;

private:
    void buildRangeAndKindRows(QGridLayout* lay);
    void buildLogGridAndPictures(QGridLayout* lay);
    void bindPickers(QPushButton* calFrom, QPushButton* calTo);
};

// The viewer `lookmsearchlog`: before and after of the current row of `alias`, read only.
void lookmsearchlog(db::DataSession& s, const std::string& alias, QWidget* parent);

}  // namespace hd::members
