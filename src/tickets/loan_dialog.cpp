#include "tickets/loan_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/lookup.h"
#include "inventory/master_window.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/style.h"

namespace hd::tickets {

using inventory::bare;

namespace {

// The loan number typed in the lend dialog: a number already on file is refused when the box is
// left; a double click opens the rental record picker.
class LoanNumberBox : public ui::InputBox {
public:
    LoanNumberBox(QWidget* parent) : InputBox(parent, "tradeno") {}

protected:
    bool leaving() override {
        ui::StdForms* f = formSetOf(this);
        if (f && !cp950::trim(text().toStdString()).empty() &&
            loanNumberExists(f->session().db(), bare(text()))) {
            ui::stopBox("此編號已存在檔內", false);
            return false;
        }
        return InputBox::leaving();
    }
    void doubleClicked() override {
        ui::StdForms* f = formSetOf(this);
        if (!f || !accepts()) return;
        const QString a = ui::openPickWindow("seekborrow", {}, ui::PickCall{f, this, text(), 0, 0, {}});
        if (a != ui::kNoShow) typeText(q(bare(a)));
    }
};

}  // namespace

LoanDialog::LoanDialog(const QString& name, const QString& caption, db::DataSession& s, QWidget* parent)
    : StdForms(name, parent, &s) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pcondflag = 3;
    pxytype = 5;
    row_ = std::make_unique<FormRow>(s, std::vector<db::FieldDef>{{"tradeno", db::C(10)},
                                                                  {"ctmno", db::C(10)},
                                                                  {"goodno", db::C(20)},
                                                                  {"tradedate", db::D()},
                                                                  {"pretdate", db::D()},
                                                                  {"rretdate", db::D()},
                                                                  {"rem1", db::C(100)}});
    body = new QVBoxLayout(Form1());
    body->setContentsMargins(24, 18, 24, 18);
    body->setSpacing(10);
    QLabel* title = ui::touchLabel(Form1(), "title", windowTitle(), 28);
    title->setAlignment(Qt::AlignCenter);
    body->addWidget(title);
    grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    body->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    keyBtn = ui::touchButton(Form1(), "keybtn", "鍵盤", 120, 60);
    okBtn = ui::touchButton(Form1(), "okbtn", "確定", 120, 60);
    cancelBtn = ui::touchButton(Form1(), "cancelbtn", "取消", 120, 60);
    connect(keyBtn, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(okBtn, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { cancelClick(); });
    buttons->addWidget(keyBtn);
    buttons->addStretch(1);
    buttons->addWidget(okBtn);
    buttons->addWidget(cancelBtn);
    body->addStretch(1);
    body->addLayout(buttons);
    resize(640, 560);
}

LoanDialog::~LoanDialog() = default;

db::Cursor& LoanDialog::form() {
    return row_->cursor();
}

ui::GetKey* LoanDialog::dateBox(const char* name, const char* caption, const char* field, QPushButton** pic,
                                bool todayOnFocus) {
    auto* f = new ui::GetKey(Form1(), name, caption);
    f->bind(q(row_->alias()) + "." + field);
    ui::trackKeyboardInput(*this, f->text1, caption);
    *pic = ui::touchButton(Form1(), QString(name) + "pic", "曆", 56, 44);
    const std::string fieldName = field;
    connect(*pic, &QPushButton::clicked, this, [this, fieldName] {
        commitPendingInput();
        const Date was = form().date(fieldName);
        const Date d = pickDate ? pickDate(was) : ui::Calendar::pick(was, this, &session());
        session().select(row_->alias());
        form().replace(fieldName, db::Value(d));
        refreshForm();
    });
    if (todayOnFocus) {
        f->text1->installEventFilter(this);
        todayBoxes_.push_back(f->text1);
    }
    return f;
}

bool LoanDialog::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn)
        for (ui::InputBox* b : todayBoxes_)
            if (o == b && cp950::trim(b->text().toStdString()).empty()) {
                b->setText(q(core::globals().showDate(core::globals()._xtoday)));
                b->setModified(true);
            }
    return StdForms::eventFilter(o, e);
}

ui::TextGet* LoanDialog::remarkBox() {
    auto* r = new ui::TextGet(Form1(), "rem1");
    r->penablephrase = true;
    r->bind(q(row_->alias()) + ".rem1");
    r->setMinimumHeight(90);
    ui::trackKeyboardInput(*this, r, "備    註");
    return r;
}

QLabel* LoanDialog::shown(const QString& name, const QString& text) {
    auto* l = ui::touchLabel(Form1(), name, text, 18);
    l->setStyleSheet(ui::css("QLabel{background:@readGround;border:1px solid @readFrame;padding:4px;}"));
    l->setMinimumHeight(40);
    return l;
}

void LoanDialog::finish(const LoanResult& r) {
    if (r.outcome == LoanOutcome::Stay) {
        if (session().used(row_->alias())) session().select(row_->alias());
        return;
    }
    lChkmark = r.free;
    StdForms::done(r.outcome == LoanOutcome::Saved ? QDialog::Accepted : QDialog::Rejected);
}

void LoanDialog::cancelClick() {
    lChkmark = cancelled_;
    StdForms::done(QDialog::Rejected);
}

Borrowadd::Borrowadd(db::DataSession& s, const QString& goodno, const QString& ctmnoArg, QWidget* parent)
    : LoanDialog("borrowadd", "借貨資料建立", s, parent) {
    lChkmark = cancelled_ = true;
    serial_ = serialLoanNumbers();
    form().replace("goodno", db::Value(bare(goodno)));
    form().replace("ctmno", db::Value(bare(ctmnoArg)));
    form().replace("tradedate", db::Value(core::globals()._xtoday));
    if (serial_)
        form().replace("tradeno",
                       db::Value(loanNumber('0').told(&ui::showOutcome)));  // a look; nothing is taken
    const QString a = q(form().alias()) + ".";
    auto caption = [this](const char* t) { return ui::touchLabel(Form1(), {}, t, 18); };

    grid->addWidget(caption("借貨單號"), 0, 0);
    tradeno = new LoanNumberBox(Form1());
    tradeno->bind(a + "tradeno");
    tradeno->setMaxLength(10);
    tradeno->when = [this] { return !serial_; };
    tradeno->setEnabled(!serial_);
    ui::trackKeyboardInput(*this, tradeno, "借貨單號");
    grid->addWidget(tradeno, 0, 1);

    ctmno = new ui::FGetKey(Form1(), "ctmno", "會員代號");
    static_cast<ui::KeyLookupOptions&>(*ctmno) = ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn");
    ctmno->bind(a + "ctmno");
    ctmno->text1->setMaxLength(10);
    ctmno->text1->afterLeave = [this] { showName(); };
    ui::trackKeyboardInput(*this, ctmno->text1, "會員代號");
    memberPic = ui::touchButton(Form1(), "memberpic", "會員", 72, 44);
    connect(memberPic, &QPushButton::clicked, this, [this] { memberClick(); });
    grid->addWidget(ctmno, 1, 0, 1, 2);
    grid->addWidget(memberPic, 1, 2);
    grid->addWidget(caption("會員名稱"), 2, 0);
    ctmname = shown("ctmname", {});
    grid->addWidget(ctmname, 2, 1);
    grid->addWidget(caption("租借貨品"), 3, 0);
    grid->addWidget(shown("goodno", q(bare(goodno))), 3, 1);
    tradedate = dateBox("tradedate", "借貨日期", "tradedate", &datePic, true);
    grid->addWidget(tradedate, 4, 0, 1, 2);
    grid->addWidget(datePic, 4, 2);
    pretdate = dateBox("pretdate", "預計歸還日", "pretdate", &retDatePic, false);
    grid->addWidget(pretdate, 5, 0, 1, 2);
    grid->addWidget(retDatePic, 5, 2);
    grid->addWidget(caption("備    註"), 6, 0, Qt::AlignTop);
    rem1 = remarkBox();
    grid->addWidget(rem1, 6, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    pickMember = [this] {
        return ui::openPickWindow("seekctm", {}, ui::PickCall{this, ctmno->text1, QString(), 5, 20, {}});
    };
    refreshForm();
    showName();
}

void Borrowadd::showName() {
    ctmname->setText(
        q(core::getfldname(session(), db::Value(bare(ctmno->text())), "ctm", "ctmno", "ctmname").text()));
    session().select(form().alias());
}

void Borrowadd::memberClick() {
    commitPendingInput();
    const QString a = pickMember ? pickMember() : QString();
    session().select(form().alias());
    if (a != ui::kNoShow && !cp950::trim(a.toStdString()).empty()) {
        form().replace("ctmno", db::Value(bare(a)));
        refreshForm();
        showName();
    }
    ctmno->text1->setFocus();
}

void Borrowadd::okClick() {
    commitPendingInput();
    db::Cursor& f = form();
    const LendRequest r{f.str("goodno"),     f.str("ctmno"),     f.str("tradeno"),
                        f.date("tradedate"), f.date("pretdate"), f.str("rem1")};
    const LoanResult res = lend(session(), r);
    ui::showOutcome(res.said);
    if (session().used(f.alias()) && !res.tradeno.empty()) {
        // The number taken shows in its box, as the counter gave it.
        form().replace("tradeno", db::Value(res.tradeno));
        tradeno->refreshFromData();
    }
    finish(res);
}

Retboradd::Retboradd(db::DataSession& s, const QString& goodno, const QString& ctmnoArg,
                     const QString& tradenoArg, QWidget* parent)
    : LoanDialog("retboradd", "歸還資料建立", s, parent) {
    lChkmark = cancelled_ = false;
    setWindowTitle("還貨單資料建立");  // the caption the audit log records
    form().replace("goodno", db::Value(bare(goodno)));
    form().replace("ctmno", db::Value(bare(ctmnoArg)));
    form().replace("tradeno", db::Value(bare(tradenoArg)));
    form().replace("rretdate", db::Value(core::globals()._xtoday));
    auto caption = [this](const char* t) { return ui::touchLabel(Form1(), {}, t, 18); };
    const QString name = q(core::getfldname(s, db::Value(bare(ctmnoArg)), "ctm", "ctmno", "ctmname").text());
    s.select(form().alias());
    const std::pair<const char*, QString> rows[] = {{"租借貨品", q(bare(goodno))},
                                                    {"會員代號", q(bare(ctmnoArg))},
                                                    {"會員名稱", name},
                                                    {"租借單號", q(bare(tradenoArg))}};
    int row = 0;
    for (const auto& [c, v] : rows) {
        grid->addWidget(caption(c), row, 0);
        grid->addWidget(shown(QString("shown%1").arg(row + 1), v), row, 1);
        ++row;
    }
    rretdate = dateBox("rretdate", "歸還日期", "rretdate", &datePic, true);
    grid->addWidget(rretdate, row, 0, 1, 2);
    grid->addWidget(datePic, row, 2);
    ++row;
    grid->addWidget(caption("備    註"), row, 0, Qt::AlignTop);
    rem1 = remarkBox();
    grid->addWidget(rem1, row, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    refreshForm();
}

void Retboradd::okClick() {
    commitPendingInput();
    db::Cursor& f = form();
    const LoanResult res =
        giveBack(session(), {f.str("goodno"), f.str("tradeno"), f.date("rretdate"), f.str("rem1")});
    ui::showOutcome(res.said);
    finish(res);
}

}  // namespace hd::tickets
