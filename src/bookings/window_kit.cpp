#include "bookings/window_kit.h"

#include <QAbstractItemView>
#include <memory>

#include "bookings/reads.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "inventory/master_window.h"
#include "platform/text/cp950.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/calendar.h"

namespace hd::bookings {

ui::FunctionBar* pictureRow(ui::StdForms& f, QWidget* parent, const QString& name) {
    auto* row = new ui::FunctionBar(f, QString(), QString(), parent, name);
    row->title()->hide();
    for (const char* own : {"keybtn", "teachbtn", "helpbtn", "adjbtn"}) row->picture(own)->hide();
    return row;
}

QPushButton* sidePicture(QWidget* parent, const QString& name, const QString& caption, int width) {
    QPushButton* b = ui::touchButton(parent, name, caption, width, 44);
    b->setFocusPolicy(Qt::NoFocus);  // the box beside it keeps the focus, and its leave test waits
    return b;
}

QLabel* rowCaption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    ui::setPixelFont(l, 18);
    return l;
}

void putPick(ui::InputBox* box, const QString& answer) {
    if (answer != ui::kNoShow && !cp950::trim(answer.toStdString()).empty())
        box->typeText(QString::fromStdString(inventory::bare(answer)));
    box->setFocus();
}

QString pick(ui::StdForms& caller, const QString& name, QWidget* field, const QString& value,
             const QString& listAlias) {
    db::DataSession& s = caller.session();
    const std::string before = s.selected();
    const QString answer = ui::openPickWindow(name, {}, {&caller, field, value, 0, 0, listAlias});
    if (!before.empty() && s.used(before)) s.select(before);
    return answer;
}

std::optional<Date> boxDate(QLineEdit* box) {
    core::Outcome refusal;
    auto d = core::globals().parseDate(box->text().trimmed().toStdString(), &refusal);
    if (!d) {
        core::msgbox(refusal);
        box->setFocus();
    }
    return d;
}

void showDate(QLineEdit* box, const Date& d) {
    box->setText(QString::fromStdString(core::globals().showDate(d)));
}

void calendarInto(ui::StdForms& f, ui::InputBox* box) {
    if (!f.acceptsInput()) return;
    const Date shown = core::globals().parseDate(box->text().trimmed().toStdString()).value_or(Date());
    Date picked = shown;
    // A date window registered by name answers in place of the date picker (an ISO date).
    if (ui::Picker p = ui::pickWindow("calendar"))
        picked = Date::fromIso(
                     p({&f, box, QString::fromStdString(shown.toIso()), 0, 0, {}}).trimmed().toStdString())
                     .value_or(shown);
    else
        picked = ui::Calendar::pick(shown, &f, &f.session());
    if (!picked.isEmpty()) box->typeText(QString::fromStdString(core::globals().showDate(picked)));
    box->setFocus();
}

ui::GridColumn nameColumn(const QString& header, const char* codeField, const char* table, const char* key,
                          const char* field, int width) {
    auto names = std::make_shared<NameLookup>(*core::globals().data, table, key, field);
    ui::GridColumn c;
    c.header = header;
    c.width = width;
    c.expr = [names, code = std::string(codeField)](db::Cursor& r) {
        return QString::fromStdString(std::string(cp950::rtrim((*names)(r.str(code)))));
    };
    return c;
}

QString pickSlotFromList(ui::StdForms& caller, const char* table, const QString& picker, QWidget* field) {
    db::DataSession& s = caller.session();
    const std::string before = s.selected();
    const std::string alias = core::tempfile('C');
    db::Cursor& list = s.query(db::Sql(R"(SELECT "rtno", "rbtime", "retime", "rem", "pkno" FROM )") +
                                   db::Sql::tableName(s.db().catalogue(), table) +
                                   R"( WHERE "_del" = 0 ORDER BY "rtno", "_recno")",
                               {}, alias);
    QString answer;
    if (list.recCount() == 0) {
        core::msgbox("S查無資料");
    } else {
        list.goTop();
        answer = pick(caller, picker, field, QString(), QString::fromStdString(alias));
        if (answer == ui::kNoShow) answer.clear();
    }
    s.close(alias);
    if (!before.empty() && s.used(before)) s.select(before);
    return answer;
}

void PickedCodes::remember(QLineEdit* box, const QString& picked) {
    picked_[box] = picked;
}

QString PickedCodes::value(QLineEdit* box) const {
    auto it = picked_.find(box);
    if (it != picked_.end() &&
        cp950::rtrim(it->second.toStdString()) == cp950::rtrim(box->text().toStdString()))
        return it->second;
    return box->text();
}

}  // namespace hd::bookings
