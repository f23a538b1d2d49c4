// The entry chooser custin and the window-table entries of every check-in window.
#include "visits/custin.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/window_table.h"
#include "visits/checkin_form.h"

namespace hd::visits {

// ---------------------------------------------------------------- custin

Custin::Custin(db::DataSession& cashier, DeskVars vars, QWidget* parent)
    : StdForms("custin", parent, &cashier), vars_(std::move(vars)) {
    setWindowTitle("入場作業");
    setWindowFlag(Qt::FramelessWindowHint, true);
    pcondflag = 3;
    pxytype = 5;
    pkeyvalue = QString();
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 12, 16, 16);
    lay->setSpacing(10);
    QLabel* heading = ui::touchLabel(Form1(), "heading", "入場作業", 26);
    heading->setAlignment(Qt::AlignCenter);
    lay->addWidget(heading);
    const struct {
        const char* name;
        const char* caption;
        void (Custin::*act)();
        bool shown;
    } buttons[] = {
        {"goodsbtn", "品項入場", &Custin::goodsClick, true},
        {"memberbtn", "會員入場", &Custin::memberClick, true},
        {"ticketbtn", "票券入場", &Custin::ticketClick, true},
        {"salebtn", "銷售入場", &Custin::saleClick, true},
        {"restbtn", "請假作業", &Custin::restClick, settings::on(settings::named::leaveWizard)},
        {"deskbtn", "桌況前檯", &Custin::deskClick, settings::deskWizard()},
        {"endbtn", "結束作業", &Custin::endClick, true},
    };
    for (const auto& b : buttons) {
        QPushButton* p = ui::touchButton(Form1(), b.name, b.caption, 280, 68);
        connect(p, &QPushButton::clicked, this, [this, act = b.act] { (this->*act)(); });
        lay->addWidget(p);
        p->setVisible(b.shown);  // the buttons shown close up; the window shrinks to them
    }
    adjustSize();
}

QPushButton* Custin::button(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

template <class W>
void Custin::openCheckin() {
    W w(session(), vars_.clock, this);
    w.run();
    if (session().used("outp_v")) session().select("outp_v");
}

void Custin::goodsClick() {
    openCheckin<Custin1>();
}
void Custin::memberClick() {
    openCheckin<Custin4>();
}
void Custin::ticketClick() {
    openCheckin<Custin3>();
}
void Custin::saleClick() {
    openCheckin<Custin2>();
}

void Custin::restClick() {
    ui::openWindow("srest2", this, {}, "請假作業");
    if (session().used("outp_v")) session().select("outp_v");
}

void Custin::deskClick() {
    if (settings::choice(settings::named::overtimeMethod) != 2) {
        core::msgbox("S 逾時計算方式採非貨品，無法進入桌況前台！");
        return;
    }
    vars_ = deskVars(ui::openWindow("tcounter", this, {toVariant(vars_)}, "桌況前檯"), vars_);
    if (session().used("outp_v")) session().select("outp_v");
    // The desk counter handed a sale back to the cashier: the chooser goes too.
    if (vars_.lcFrontmk == "1") done(QDialog::Accepted);
}

void Custin::endClick() {
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- the window table

namespace {

// The session of the cashier that opens a check-in: its open sale is the visit's. Null, and said,
// for a caller without one.
db::DataSession* cashierSession(QWidget* parent) {
    ui::StdForms* caller = ui::FrameworkControl::formSetOf(parent);
    db::DataSession* s = caller ? &caller->session() : nullptr;
    if (s && s->cursor("outp_v")) return s;
    core::msgbox("S 入場處理須由前台收銀開啟");
    return nullptr;
}

template <class W>
ui::WindowOpener opener() {
    return [](QWidget* parent, const QVariantList&) {
        db::DataSession* s = cashierSession(parent);
        if (!s) return QVariant();
        W w(*s, systemClock(), parent);
        return w.run();
    };
}

}  // namespace

void registerCheckinWindows() {
    // Opened by the cashier with its variables ({toVariant(DeskVars)}), answered the same way; a
    // caller without an open sale gets its variables back unchanged.
    ui::registerWindow("custin", "入場", [](QWidget* parent, const QVariantList& args) {
        db::DataSession* s = cashierSession(parent);
        if (!s) return args.value(0);
        Custin w(*s, deskVars(args.value(0)), parent);
        w.run();
        return toVariant(w.vars());
    });
    ui::registerWindow("custin1", "品項入場", opener<Custin1>());
    ui::registerWindow("custin2", "銷售入場", opener<Custin2>());
    ui::registerWindow("custin3", "票券入場", opener<Custin3>());
    ui::registerWindow("custin4", "會員入場", opener<Custin4>());
    // (top, left, quantity): the quantity entered, "0" for none.
    ui::registerWindow("qtyadd2", "數量輸入視窗", [](QWidget* parent, const QVariantList& args) {
        const Decimal start =
            Decimal::parse(args.value(2).toString().trimmed().toStdString()).value_or(Decimal());
        return QVariant(QString::fromStdString(
            qtyadd2(parent, args.value(0).toInt(), args.value(1).toInt(), start).toString()));
    });
}

}  // namespace hd::visits
