/*
 * Looks up members in CTM by number, phone, name or address and answers with the chosen member
 * number in pkeyvalue. The constructor creates a scratch table, named by alias_, and binds the
 * grid to it; search() refills it, clear() empties it, and ok() and pickRow() read the answer from
 * its current row. A search starts from the button, from the box losing focus with text in it, or
 * from a phone number given at construction. The destructor erases the scratch table.
 */
#include "cashier/delivery.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashier/desk_kit.h"
#include "cashier/reads.h"
#include "core/globals.h"
#include "core/tables.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/listgrid.h"

namespace hd::cashier {

Delivery::Delivery(db::DataSession& caller, const QString& phone, QWidget* parent)
    : StdForms("delivery", parent, &caller) {
    deskFrame(*this, "外送資料查詢系統");
    // Ten blanks stand for no member, and both answers hold them from the start, so a window left
    // without a choice already has its blank answer.
    pkeyvalue = QString(10, ' ');
    cRetvalue = QString(10, ' ');
    // The results: a scratch list of the members found, the four fields of CTM.
    std::vector<std::string> cFld;
    // Each scratch column takes its type from CTM's own definition, so a found value fits
    // unchanged. The columns come in CTM's order, not in the order tested here, which is why later
    // code addresses them by name.
    for (const db::FieldDef& f : session().db().tableDef("CTM")->fields)
        if (f.name == "ctmno" || f.name == "ctmname" || f.name == "tel1" || f.name == "addressc")
            cFld.push_back(f.name + " " + f.typeText());
    core::createdbf(session(), core::tempfile('F'), cFld, &ui::showOutcome);
    // The new table's alias is read from a global, so it is copied at once, before another
    // temporary table could replace it.
    alias_ = core::globals()._xalias;

    auto* v = new QVBoxLayout(Form1());
    v->addWidget(deskTitle(Form1(), "客戶資料查詢視窗"));
    auto* top = new QHBoxLayout;
    top->addWidget(ui::touchLabel(Form1(), "lblfield", "查詢條件", 20));
    field_ = new QComboBox(Form1());
    field_->setObjectName("combo1");
    field_->addItems({"編號", "電話", "姓名", "地址"});
    field_->setMinimumHeight(48);
    ui::setPixelFont(field_, 20);
    top->addWidget(field_);
    auto* box = new ui::STextBox(Form1(), "text1");
    box->setMaxLength(100);
    box->setMinimumHeight(48);
    box_ = box;
    top->addWidget(box_, 1);
    ui::trackKeyboardInput(*this, box_, "查詢條件");
    box_->installEventFilter(this);
    QPushButton* find = ui::touchButton(Form1(), "searchbtn", "查詢", 96, 56);
    connect(find, &QPushButton::clicked, this, [this] { search(true); });
    top->addWidget(find);
    QPushButton* clr = ui::touchButton(Form1(), "clearbtn", "清除", 96, 56);
    connect(clr, &QPushButton::clicked, this, [this] { clear(); });
    top->addWidget(clr);
    QPushButton* kb = ui::touchPicture(Form1(), "keyboardbtn", "鍵盤", "keyboard.jpg", 96, 56);
    connect(kb, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    top->addWidget(kb);
    v->addLayout(top);

    grid_ = new ui::ListGrid(Form1(), "grid1");
    grid_->bind(session(), alias_,
                {{"客戶編號", "ctmno", 120},
                 {"姓名", "ctmname", 180},
                 {"電話", "tel1", 160},
                 {"地址", "addressc", 320}});
    // Only a tap in column 0, the member number, answers and closes. A tap on another column
    // leaves the window open, and the row can then be confirmed with 確定.
    connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.column() == 0) pickRow(i.row());
    });
    v->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pagingRow(Form1(), grid_), 1);
    QPushButton* okb = ui::touchButton(Form1(), "okbtn", "確定", 110, 56);
    connect(okb, &QPushButton::clicked, this, [this] { ok(); });
    bottom->addWidget(okb);
    QPushButton* cancelb = ui::touchButton(Form1(), "cancelbtn", "取消", 110, 56);
    connect(cancelb, &QPushButton::clicked, this, [this] { cancel(); });
    bottom->addWidget(cancelb);
    v->addLayout(bottom);
    resize(900, 600);

    // This has to come after the grid is bound and the field is switched to 電話, because search()
    // reads the combo and reloads the grid; left alone, the combo would still stand on 編號.
    if (!phone.trimmed().isEmpty()) {
        field_->setCurrentText("電話");
        box_->setText(phone);
        search(false);
    }
    box_->setFocus(Qt::OtherFocusReason);
}

Delivery::~Delivery() {
    core::erasetemp(session(), alias_);
}

// The query goes into a second temporary cursor and its rows are then copied into the scratch
// list, so the grid keeps one binding through every search. A blank box searched by the button
// lists all members not marked deleted, sorted by name.
void Delivery::search(bool fromButton) {
    db::Database& db = session().db();
    const QString raw = box_->text();
    const std::string text(cp950::trim(raw.toStdString()));
    if (text.empty() && !fromButton) return;  // leaving an empty box searches nothing
    const QString by = field_->currentText();
    const db::TableDef& ctm = *db.tableDef("CTM");
    const db::Sql head(R"(SELECT "ctmname", "tel1", "addressc", "ctmno" FROM "CTM" WHERE "_del" = 0)");
    const std::string hits = core::tempfile('C');
    if (text.empty()) {
        session().query(head + db::Sql(R"( ORDER BY "ctmname", "_recno")"), {}, hits);
    } else if (by == "編號") {
        // The whole number: the box's first ten places, blanks included.
        session().query(head + db::Sql(R"( AND "ctmno" = ? ORDER BY "_recno")"),
                        {keyText(cp950::pad(raw.toStdString(), 10), 10)}, hits);
    } else {
        // The column name comes from this fixed choice, never from the box, while the typed text
        // travels separately in c.params. Phone and name match from their beginning: 0912 finds
        // 0912345678 but not 20912345. Only an address goes through containsPattern().
        const char* f = by == "電話" ? "tel1" : by == "姓名" ? "ctmname" : "addressc";
        const db::Sql col = db::Sql::fieldName(ctm, f);
        const db::TextCondition c = by == "地址" ? db::containsPattern(col, text) : db::beginsWith(col, text);
        session().query(
            head + db::Sql(" AND ") + c.sql + db::Sql(" ORDER BY ") + col + db::Sql(R"(, "_recno")"),
            c.params, hits);
    }
    // The old rows go first, or each search would add to the one before. The DELETE runs as SQL
    // beside the cursor, so the cursor is requeried before rows are appended to it.
    session().execute(db::Sql("DELETE FROM ") + session().ident(alias_));
    db::Cursor& list = session().at(alias_);
    list.requery();
    session().at(hits).scan([&](db::Cursor& r) {
        list.appendBlank();
        for (const char* fld : {"ctmno", "ctmname", "tel1", "addressc"}) list.replace(fld, r.value(fld));
        return true;
    });
    // The hits are no longer needed once copied. Appending has left the list on its last row, so
    // it returns to the top before the grid reloads; with no hits it stands at eof, which ok() and
    // pickRow() test.
    core::erasetemp(session(), hits);
    list.goTop();
    grid_->reload();
    grid_->first();
}

bool Delivery::eventFilter(QObject* o, QEvent* e) {
    // Leaving the box holding text searches; another window coming up is no leave.
    if (o == box_ && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) search(false);
    }
    // The event is passed on, so the box still does its own handling of the lost focus.
    return StdForms::eventFilter(o, e);
}

// Empties the box and the list without running a query; the chosen search field stays as it was.
void Delivery::clear() {
    box_->clear();
    session().execute(db::Sql("DELETE FROM ") + session().ident(alias_));
    session().at(alias_).requery();
    grid_->reload();
    box_->setFocus(Qt::OtherFocusReason);
}

// Closes with 1 even when no row is current, and the number is then ten blanks, so a caller must
// look at the number as well as the result. The grid only tells whether there is a row; the number
// itself is read from the list cursor.
void Delivery::ok() {
    db::Cursor& list = session().at(alias_);
    const int row = grid_->currentRow();
    QString no(10, ' ');
    if (row >= 0 && !list.eof()) no = q(cp950::pad(list.str("ctmno"), 10));
    cRetvalue = no;
    pkeyvalue = no;
    done(1);
}

void Delivery::cancel() {
    cRetvalue = QString(10, ' ');
    pkeyvalue = cRetvalue;
    done(0);
}

// The grid moves to the tapped row first, because the fields are read from the list's current
// record. Name, phone and address lose their trailing blanks, but the number keeps its ten places:
// A123 goes back with six blanks behind it.
void Delivery::pickRow(int row) {
    grid_->setCurrent(row);
    db::Cursor& list = session().at(alias_);
    if (list.eof()) return;
    lcCtmname = q(std::string(cp950::rtrim(list.str("ctmname"))));
    lcTel1 = q(std::string(cp950::rtrim(list.str("tel1"))));
    lcAddresss = q(std::string(cp950::rtrim(list.str("addressc"))));
    pkeyvalue = q(cp950::pad(list.str("ctmno"), 10));
    done(1);
}

}  // namespace hd::cashier
