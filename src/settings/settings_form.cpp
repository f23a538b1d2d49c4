#include "settings/settings_form.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <optional>

#include "core/auditlog.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/tab_rows.h"
#include "ui/controls/text_mask.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/reports/pagesetup.h"
#include "ui/reports/printer.h"
#include "ui/style.h"

namespace hd::settings {

namespace {

// Pixels of a box that shows `places` code page 950 places at the pages' font.
int boxWidth(int places) {
    return std::clamp(places * 9 + 20, 44, 450);
}

constexpr int kCaptionWidth = 262;
constexpr int kRowHeight = 32;
constexpr int kFontPx = 15;

// The pages hold up to seventeen rows on a 1024 x 768 screen: rows of 32 pixels, text of 15; a
// page with more, or with its buttons at the touch height, scrolls.
void compact(QWidget* page) {
    for (QWidget* w : page->findChildren<QWidget*>()) {
        ui::setPixelFont(w, kFontPx);
        if (w->minimumHeight() > kRowHeight) w->setMinimumHeight(kRowHeight);
        if (auto* r = qobject_cast<QRadioButton*>(w))
            r->setStyleSheet("QRadioButton::indicator{width:22px;height:22px;}");
        if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setStyleSheet("QCheckBox::indicator{width:24px;height:24px;}");
        if (auto* b = qobject_cast<QPushButton*>(w)) b->setFixedHeight(ui::kTouchHeight);
    }
}

// Holds what may be typed into a box to `limit` characters, over the box's own validator. A
// stored text longer than that opens whole and stays so; an edit may leave the text longer than
// the limit only by taking characters out of it.
class TypedLimit : public QValidator {
public:
    TypedLimit(QLineEdit* box, int limit)
        : QValidator(box), inner_(box->validator()), limit_(limit), shown_(box->text()) {
        box->setValidator(this);
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { shown_ = t; });
    }
    State validate(QString& input, int& pos) const override {
        const State s = inner_ ? inner_->validate(input, pos) : Acceptable;
        if (s == Invalid) return Invalid;
        return input.size() <= limit_ || takenOut(input) ? s : Invalid;
    }

private:
    // Whether `now` is the text shown with one stretch of it taken out.
    bool takenOut(const QString& now) const {
        if (now.size() >= shown_.size()) return false;
        qsizetype p = 0;
        while (p < now.size() && now[p] == shown_[p]) ++p;
        return shown_.endsWith(QStringView(now).mid(p));
    }

    const QValidator* inner_;
    int limit_;
    QString shown_;
};

}  // namespace

QPushButton* pictureButton(QWidget* parent, const QString& name, const QString& caption, const QString& file,
                           int standardIcon, int width, int height) {
    QPushButton* b = ui::touchButton(parent, name, caption, width, height);
    const QString site = q((core::globals().workDir / "jpg" / file.toStdString()).string());
    b->setIcon(QFileInfo::exists(site)
                   ? QIcon(site)
                   : parent->style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardIcon)));
    b->setIconSize(QSize(24, 24));
    ui::setPixelFont(b, 17);
    return b;
}

bool choosePrinterInto(QLineEdit* box) {
    const std::optional<QString> name = ui::choosePrinterName(box->text());
    if (!name) return false;
    box->setText(*name);
    return true;
}

void makePrinterCurrent(const QString& name) {
    const QString printer = name.trimmed();
    if (QPrinterInfo::availablePrinterNames().contains(printer)) ui::currentPrinter().setPrinterName(printer);
}

// ---- CounterBox

CounterBox::CounterBox(QWidget* parent, const QString& name, const QString& source) : STextBox(parent, name) {
    bind(source);
}

void CounterBox::refreshFromData() {
    STextBox::refreshFromData();
    if (binding.cursor(this)) shown_ = text().toStdString();
}

void CounterBox::commitToData() {
    if (!isModified()) return;
    setModified(false);
    db::Cursor* c = binding.cursor(this);
    const db::FieldDef* f = binding.field(this);
    ui::StdForms* form = formSetOf(this);
    if (!c || !f || !form || !accepts()) return;
    const std::string typed(cp950::rtrim(cp950::cut(cp950::trim(text().toStdString()), f->width())));
    std::string expected = shown_;
    for (;;) {
        std::optional<std::string> moved;
        {
            core::HeldLock lock(form->session().db());
            if (!lock.lockfdb(true)) {  // given up: the field keeps what it holds
                setText(q(shown_));
                return;
            }
            c->requery();
            c->goTop();
            const std::string now = c->eof() ? std::string() : std::string(cp950::rtrim(c->str(f->name)));
            if (now == expected) {
                if (now != typed) {
                    if (c->eof()) c->appendBlank();
                    c->replace(f->name, db::Value(typed));
                }
                lock.unlockdb();
                shown_ = typed;
                setText(q(typed));
                return;
            }
            moved = now;
        }  // nothing written; the lock is not held while the question waits
        const bool en = core::globals().english();
        // Yes writes over the other station's number: No stands ready.
        const std::string ask = en ? "The current number was changed to " + *moved +
                                         " at another station meanwhile. Set it to " + typed +
                                         " all the same?"
                                   : "目前編號已被其他工作站改為 " + *moved + ",是否仍要改為 " + typed + "?";
        if (!core::askNoFirst(ask)) {
            shown_ = *moved;
            setText(q(*moved));
            return;
        }
        expected = *moved;
    }
}

// ---- SettingsForm

SettingsForm::SettingsForm(const SettingsWindowDef& def, db::DataSession* callerSession, QWidget* parent,
                           const std::function<void(db::DataSession&)>& openTables)
    : StdForms(q(def.name), parent, callerSession), def_(def) {
    setWindowTitle(q(def.caption));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pcondflag = 3;  // editing for its whole life: every control takes input
    puserright = "1111111111";
    pxytype = 5;
    if (openTables) {
        const std::vector<std::string> before = session().aliases();
        openTables(session());
        for (const std::string& a : session().aliases())
            if (std::find(before.begin(), before.end(), a) == before.end()) opened_.push_back(a);
    }
    loaded_ = loadAll(def_, core::globals());
    build();
    refreshForm();
}

SettingsForm::~SettingsForm() {
    for (const std::string& a : opened_)
        if (session().used(a)) session().close(a);
}

void SettingsForm::done(int r) {
    for (const std::string& a : opened_)
        if (session().used(a)) session().close(a);
    opened_.clear();
    StdForms::done(r);
}

QWidget* SettingsForm::page(int pageNumber) const {
    for (size_t i = 0; i < def_.tabs.size(); ++i)
        if (def_.tabs[i].page == pageNumber) return pages_->page(static_cast<int>(i) + 1);
    return nullptr;
}

void SettingsForm::showPage(int pageNumber) {
    if (QWidget* p = page(pageNumber)) pages_->setCurrentWidget(p);
}

QWidget* SettingsForm::control(const QString& name) const {
    return Form1()->findChild<QWidget*>(name);
}

struct SettingsForm::Cell {
    QWidget* page;
    int row, col, span = 1;
    std::vector<size_t> items = {};
};

void SettingsForm::build() {
    auto* outer = new QVBoxLayout(Form1());
    outer->setContentsMargins(6, 4, 6, 4);
    outer->setSpacing(4);
    Form1()->setStyleSheet(ui::css("#Form1{border:2px solid @frame;}"));

    auto* head = new QHBoxLayout;
    QLabel* title = ui::touchLabel(Form1(), "title", q(def_.caption), 24);
    title->setStyleSheet(ui::headingStyle(0));
    head->addWidget(title);
    head->addStretch(1);
    QPushButton* help = pictureButton(Form1(), "helpbtn", "說明", "help.jpg", QStyle::SP_MessageBoxQuestion);
    QPushButton* kb = pictureButton(Form1(), "keyboardbtn", "鍵盤", "keyboard.jpg", QStyle::SP_ComputerIcon);
    head->addWidget(help);
    head->addWidget(kb);
    outer->addLayout(head);
    connect(help, &QPushButton::clicked, this, &SettingsForm::helpClick);
    connect(kb, &QPushButton::clicked, this, &SettingsForm::keyboardClick);

    pages_ = new ui::StdPage(Form1(), "stdpage1", static_cast<int>(def_.tabs.size()));
    for (size_t i = 0; i < def_.tabs.size(); ++i)
        pages_->setTabText(static_cast<int>(i), q(def_.tabs[i].caption));
    if (def_.tabsPerRow > 0) tabRows_ = new ui::TabRows(Form1(), pages_, def_.tabsPerRow);
    if (tabRows_) outer->addWidget(tabRows_);
    outer->addWidget(pages_, 1);
    const std::vector<Cell> cells = controlCells();
    layOutCells(cells);
    buildFooter(outer);
}

std::vector<SettingsForm::Cell> SettingsForm::controlCells() {
    // Controls that share a page, row and column stand in one cell, in table order. The caption of
    // its first captioned control goes in the caption column before the cell, unless a check box,
    // label or labelled field leads the cell: then the cell takes that column too. Further captions
    // stand inside the cell before their controls.
    std::vector<Cell> cells;
    controls_.assign(def_.defs.size(), nullptr);
    shown_.assign(def_.defs.size(), QString());
    for (size_t i = 0; i < def_.defs.size(); ++i) {
        const SettingDef& d = def_.defs[i];
        QWidget* p = page(d.page);
        if (!p) continue;
        controls_[i] = makeControl(d, loaded_[i], p);
        if (auto* box = qobject_cast<ui::STextBox*>(controls_[i])) shown_[i] = box->text();
        if (d.hidden || d.row <= 0) {
            controls_[i]->setVisible(false);
            continue;
        }
        auto it = std::find_if(cells.begin(), cells.end(), [&](const Cell& c) {
            return c.page == p && c.row == d.row && c.col == d.col;
        });
        if (it == cells.end()) it = cells.insert(cells.end(), Cell{p, d.row, d.col});
        it->span = std::max(it->span, d.span);
        it->items.push_back(i);
    }
    return cells;
}

void SettingsForm::layOutCells(const std::vector<Cell>& cells) {
    std::map<QWidget*, QGridLayout*> grids;
    for (const Cell& c : cells) {
        QGridLayout*& grid = grids[c.page];
        if (!grid) {
            // A page of more rows than the screen holds at the touch height scrolls.
            auto* area = new QScrollArea(c.page);
            area->setObjectName(c.page->objectName() + "_scroll");
            area->setFrameShape(QFrame::NoFrame);
            area->setWidgetResizable(true);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            ui::touchScrollBars(area);
            auto* content = new QWidget;
            content->setAutoFillBackground(false);
            area->setWidget(content);
            area->viewport()->setAutoFillBackground(false);
            auto* around = new QVBoxLayout(c.page);
            around->setContentsMargins(0, 0, 0, 0);
            around->addWidget(area);
            grid = new QGridLayout(content);
            grid->setContentsMargins(4, 6, 4, 6);
            grid->setHorizontalSpacing(4);
            grid->setVerticalSpacing(2);
        }
        auto ownCaption = [](const SettingDef& d) {
            return d.kind == Kind::Check || (d.kind == Kind::Label && !d.hint[0]) || d.kind == Kind::Field ||
                   d.kind == Kind::Button;
        };
        std::optional<size_t> lead;
        bool labelLeads = false;  // a label before further controls is their caption
        for (size_t i : c.items) {
            const SettingDef& d = def_.defs[i];
            if (d.kind == Kind::Button) continue;
            labelLeads = d.kind == Kind::Label && !d.hint[0] && d.caption[0] && c.items.size() > 1;
            if (labelLeads || (!ownCaption(d) && d.caption[0])) lead = i;
            break;
        }
        int column = 2 * c.col;
        if (lead) {
            const SettingDef& d = def_.defs[*lead];
            QLabel* l = labelLeads
                            ? static_cast<QLabel*>(controls_[*lead])
                            : new ui::SLabel(c.page, q(settings::objectName(d)) + "_cap", q(d.caption));
            // A caption longer than the column takes two lines; so does one of a right-hand column
            // where the page would otherwise run past the screen's right edge.
            ui::setPixelFont(l, kFontPx);
            l->setWordWrap(true);
            const int whole = l->fontMetrics().horizontalAdvance(l->text());
            l->setMinimumWidth(std::min((c.col > 0 ? whole / 2 : whole) + 4, kCaptionWidth));
            l->setMaximumWidth(kCaptionWidth);
            grid->addWidget(l, c.row, column++);
        }
        auto* cell = new QWidget(c.page);
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        for (size_t i : c.items) {
            const SettingDef& d = def_.defs[i];
            if (labelLeads && i == lead) continue;
            if (i != lead && !ownCaption(d) && d.caption[0]) {
                auto* l = new ui::SLabel(cell, q(settings::objectName(d)) + "_cap", q(d.caption));
                h->addWidget(l);
            }
            controls_[i]->setParent(cell);
            h->addWidget(controls_[i]);
            if (d.hint[0] && d.kind != Kind::Label) {
                auto* hint = new QLabel(q(d.hint), cell);
                ui::setPixelFont(hint, 15);
                hint->setStyleSheet("color:#305060;");
                h->addWidget(hint);
            }
        }
        h->addStretch(1);
        grid->addWidget(cell, c.row, column, 1, 2 * c.col + 2 * c.span - column);
    }
    for (auto& [p, grid] : grids) {
        grid->setRowStretch(grid->rowCount(), 1);
        grid->setColumnStretch(grid->columnCount(), 1);
        compact(p);
    }
}

void SettingsForm::buildFooter(QVBoxLayout* outer) {
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    QPushButton* ok = pictureButton(Form1(), "okbtn", "確定", "ok.png", QStyle::SP_DialogOkButton, 120);
    QPushButton* cancel =
        pictureButton(Form1(), "cancelbtn", "取消", "del.png", QStyle::SP_DialogCancelButton, 120);
    foot->addWidget(ok);
    foot->addWidget(cancel);
    outer->addLayout(foot);
    connect(ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancel, &QPushButton::clicked, this, &SettingsForm::cancelClick);
}

QWidget* SettingsForm::makeControl(const SettingDef& d, const ControlValue& v, QWidget* p) {
    const QString name = q(settings::objectName(d));
    auto textBox = [&](ui::STextBox* box, int places) {
        box->setFixedWidth(boxWidth(places));
        if (d.masked) box->setPasswordChar('*');
        ui::setTextMask(box, q(d.mask));
        if (d.digits) {
            // Blanks around the digits as a stored value may have them: the store trims them.
            static const QRegularExpression digits(" *[0-9]* *");
            box->setValidator(new QRegularExpressionValidator(digits, box));
        }
        if (d.keyboardTarget) ui::trackKeyboardInput(*this, box, q(d.caption));
        return box;
    };
    switch (d.kind) {
        case Kind::Option: {
            auto* o = new ui::OpKey(p, name, static_cast<int>(d.options.size()),
                                    d.vertical ? Qt::Vertical : Qt::Horizontal);
            QStringList captions;
            for (const char* c : d.options) captions << q(c);
            o->setCaptions(captions);
            o->setValue(v.number);  // a digit beyond the options shows none and is stored back as it came
            return o;
        }
        case Kind::Check: {
            auto* c = new ui::ChkBox(p, name, q(d.caption));
            c->setChecked(v.number == 1);
            return c;
        }
        case Kind::Spinner: {
            auto* s = new ui::Spin(p, name);
            s->setFixedWidth(200);  // the number shows only with room between the two finger-wide buttons
            s->setStoredValue(v.number, d.min, d.max);  // an unchanged value is shown and kept as stored
            return s;
        }
        case Kind::Port: {
            auto* c = new ui::Combo(p, name);
            c->addItem(QString());  // no port
            for (int n = 1; n <= 12; ++n) c->addItem(QString::number(n));
            c->setCurrentIndex(v.number);
            c->setFixedWidth(100);
            return c;
        }
        case Kind::Text: {
            auto* box = new ui::STextBox(p, name);
            box->setText(q(shownText(d, v.text)));
            box->setCursorPosition(0);  // the start of a long text, not its end
            textBox(box, d.width ? d.width : d.len);
            if (d.typedMax > 0) new TypedLimit(box, d.typedMax);
            return box;
        }
        case Kind::Value: {
            auto* box = new ui::STextBox(p, name);
            box->setText(q(shownText(d, v.text)));  // the whole value, however long
            box->setCursorPosition(0);
            return textBox(box, d.width ? d.width : 30);
        }
        case Kind::Counter: {
            auto* box = new CounterBox(p, name, q(d.bound));
            return textBox(box, d.width ? d.width : 10);
        }
        case Kind::Field: {
            auto* g = new ui::GetKey(p, name, q(d.caption));
            g->bind(q(d.bound));
            g->text1->setFixedWidth(boxWidth(d.width ? d.width : 20));
            g->label1->setMinimumWidth(96);
            if (d.keyboardTarget) ui::trackKeyboardInput(*this, g->text1, q(d.caption));
            return g;
        }
        case Kind::Label: {
            // With a hint, a heading row: the caption over the captions, the hint over the controls.
            auto* l = new ui::SLabel(p, name, q(d.hint[0] ? d.hint : d.caption));
            if (d.width) l->setFixedWidth(d.width);
            return l;
        }
        case Kind::Button: {
            const QString caption = q(d.caption);
            return ui::touchButton(p, name, caption,
                                   d.width ? d.width : std::max(44, 16 * int(caption.size()) + 16),
                                   kRowHeight);
        }
    }
    return new QWidget(p);
}

std::vector<ControlValue> SettingsForm::values() const {
    std::vector<ControlValue> out = loaded_;
    for (size_t i = 0; i < def_.defs.size(); ++i) {
        const SettingDef& d = def_.defs[i];
        QWidget* w = controls_[i];
        if (!w) continue;  // on no page of the window: as it opened
        ControlValue& v = out[i];
        switch (d.kind) {
            case Kind::Option:
                if (int n = static_cast<ui::OpKey*>(w)->value(); n > 0) v.number = n;
                break;
            case Kind::Check:
                v.number = static_cast<ui::ChkBox*>(w)->isChecked() ? 1 : 0;
                break;
            case Kind::Spinner:
                v.number = static_cast<ui::Spin*>(w)->value();
                break;
            case Kind::Port:
                v.number = std::max(0, static_cast<ui::Combo*>(w)->currentIndex());
                break;
            case Kind::Text:
            case Kind::Value:
                // A box that still shows what it opened with keeps the stored characters, whatever
                // their code page; a typed text is the box's text.
                if (const QString t = static_cast<ui::STextBox*>(w)->text(); t != shown_[i])
                    v.text = t.toStdString();
                break;
            default:
                break;
        }
    }
    return out;
}

bool SettingsForm::okClick() {
    commitPendingInput();  // bound boxes write what they hold, as on leaving them
    core::Globals& g = core::globals();
    // Only what was changed since the window opened is written.
    const std::vector<ControlValue> now = values();
    const core::SettingsValues edited = storeChanged(def_, loaded_, now, g);
    const core::SettingsChange change = changedPart(def_, loaded_, now);
    if (def_.check) {
        if (const core::Outcome refusal = def_.check(edited)) {
            ui::showOutcome(refusal);
            return false;
        }
    }
    const std::string caption = def_.caption;
    const std::string command = def_.auditCommand;
    if (def_.auditRows && g.auditOn()) core::insertlog(caption, "", command + "-START", "", "");
    std::string error;
    if (!core::SettingsFile::update(g.settingsPath(), g, edited, change, &error)) {
        core::msgbox((g.english() ? "WThe settings file cannot be written: " : "W設定檔無法寫入:") + error);
        return false;
    }
    if (def_.auditRows && g.auditOn()) core::insertlog(caption, "", command + "-END", "", "");
    if (def_.doneMessage) ui::showOutcome(def_.doneMessage);
    done(QDialog::Accepted);
    return true;
}

void SettingsForm::cancelClick() {
    commitPendingInput();  // a counter or store field typed and not yet left is written all the same
    done(QDialog::Rejected);
}

void SettingsForm::helpClick() {
    ui::Ebook::help(q(def_.caption), this, &session());
}

void SettingsForm::keyboardClick() {
    ui::keyboardButton(*this);
}

}  // namespace hd::settings
