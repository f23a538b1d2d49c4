/*
 * Builds the common frame of the master-data windows and the actions they share. The constructor
 * stacks the bars around an empty body, and the field builders give each input its label, binding
 * and keyboard tracking in one way. The actions reach the master cursor through the alias held by
 * `bar`, and copyFrom and searchFor select it again once their dialog has run, because a dialog
 * may leave another cursor current. ShownText draws read-only values and picks its own font size
 * as text or width changes.
 */
#include "inventory/master_window.h"

#include <QVBoxLayout>
#include <algorithm>

#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/style.h"

namespace hd::inventory {

MasterWindow::MasterWindow(const QString& formSet, const QString& caption, const QString& title,
                           const QString& alias, const QString& mainField, bool print, QWidget* parent,
                           bool search)
    : StdForms(formSet, parent) {
    setWindowTitle(caption);
    pxytype = 5;
    peoffile = alias;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(10, 6, 10, 6);
    lay->setSpacing(4);
    const auto bars =
        ui::TouchBar::maintenance(Form1(), alias, mainField, formSet, caption, {title, search, print});
    bar = bars.bar;
    nav = bars.nav;
    pics = bars.record;
    fun = bars.functions;
    bar->pkillmark = false;  // rows of these tables are deleted, never marked
    body_ = new QWidget(Form1());
    body_->setObjectName("body");
    lay->addWidget(fun);
    lay->addWidget(pics);
    // Only the body has a stretch factor, so it takes the height the bars leave over.
    lay->addWidget(body_, 1);
    lay->addWidget(bar);
    lay->addWidget(nav);
    resize(1016, 728);
}

void MasterWindow::dateClick() {
    db::Cursor& m = session().at(bar->ptablename.toStdString());
    const Date was = m.date("datadate");
    // The replace runs whatever the picker did; a cancelled picker hands back `was`, so the field
    // keeps its value.
    m.replace("datadate",
              db::Value(datePicker ? datePicker(was) : ui::Calendar::pick(was, this, &session())));
    refreshForm();
}

void MasterWindow::copyFrom(const QString& keyText, const char* blankRefusal,
                            const std::function<QString()>& dialog,
                            const std::function<bool(const std::string&)>& copy) {
    if (cp950::trim(keyText.toStdString()).empty()) {
        core::msgbox(blankRefusal);
        return;
    }
    // Only trailing blanks go, so leading ones stay part of the key; an unset dialog counts as a
    // cancelled one.
    const std::string from(cp950::rtrim(dialog ? dialog().toStdString() : std::string()));
    // Selected before the blank test, so that a cancelled dialog also ends with the master cursor
    // current.
    session().select(bar->ptablename.toStdString());
    if (cp950::trim(from).empty()) return;
    if (!copy(from)) {
        const bool en = core::globals().english();
        ui::stopBox(en ? "Numbers are not file" : "此資料不在檔內", en);
        return;
    }
    refreshForm();
}

void MasterWindow::initFormSet() {
    puserright = "1111111111";
    fun->sync();
}

void MasterWindow::track(QWidget* input, const QString& label) {
    ui::trackKeyboardInput(*this, input, label);
}

ui::GetKey* MasterWindow::field(QWidget* parent, const QString& name, const QString& caption,
                                const QString& source, int labelWidth) {
    auto* g = new ui::GetKey(parent, name, caption);
    g->label1->setFixedWidth(labelWidth);
    g->label1->setStyleSheet("font-size:17px;");
    g->text1->setStyleSheet("font-size:17px;");
    if (!source.isEmpty()) g->bind(source);
    track(g->text1, caption);
    return g;
}

ui::FGetKey* MasterWindow::keyField(QWidget* parent, const QString& name, const QString& caption,
                                    const QString& source, const ui::KeyLookupOptions& lookup, bool mainKey,
                                    int labelWidth) {
    auto* k = new ui::FGetKey(parent, name, caption);
    // The cast assigns just the options part of the field, leaving the rest of the control as
    // constructed. `pmainkey` is set afterwards, so the argument decides it whatever `lookup`
    // holds.
    static_cast<ui::KeyLookupOptions&>(*k) = lookup;
    k->pmainkey = mainKey;
    k->label1->setFixedWidth(labelWidth);
    k->label1->setStyleSheet("font-size:17px;");
    k->text1->setStyleSheet("font-size:17px;");
    if (!source.isEmpty()) k->bind(source);
    track(k->text1, caption);
    return k;
}

void MasterWindow::searchFor(const QString& name, int width,
                             const std::function<void(ui::CallerVar&)>& dialog, bool trimBoth,
                             bool blankFinds) {
    // A dialog that never touches the variable leaves the preset blanks, which then read as a
    // cancelled search.
    ui::CallerVar v{name, QString(width, ' ')};
    if (dialog) dialog(v);
    session().select(bar->ptablename.toStdString());
    const std::string answer = v.value.toString().toStdString();
    // An answer of "  12  " becomes "12" with `trimBoth` and "  12" without it.
    const std::string key(trimBoth ? cp950::trim(answer) : cp950::rtrim(answer));
    if (key.empty() && !blankFinds) return;
    bar->goToKey(key);
}

void MasterWindow::pickIntoKey(ui::FGetKey* key, const std::function<QString()>& pick) {
    if (pcondflag != 1 || !pick) return;
    const QString got = pick();
    if (blank(got)) return;
    key->text1->typeText(QString::fromStdString(bare(got)));
    key->text1->setFocus();
    // A refused key returns here, before commitToData could put it into the row.
    if (!key->check()) return;
    key->text1->commitToData();
}

QPushButton* MasterWindow::sidePicture(QWidget* parent, const QString& name, const QString& caption,
                                       std::function<void()> act) {
    QPushButton* b = ui::touchButton(parent, name, caption, 52, 40);
    connect(b, &QPushButton::clicked, this, [this, act = std::move(act)] {
        // The mode is tested at the click itself as well as by the dimming. Pending input is
        // committed before `act`, so `act` finds the last typed text already in the row.
        if (!acceptsInput()) return;
        commitPendingInput();
        act();
    });
    auto dim = [this, b](int) { b->setEnabled(acceptsInput()); };
    // `b` is the context object, so the connection ends with the button and the lambda never runs
    // on a deleted one.
    connect(this, &StdForms::modeChanged, b, dim);
    // The signal reports later changes only, so the first state is set by hand; the argument is
    // ignored in favour of acceptsInput().
    dim(pcondflag);
    return b;
}

QLabel* captionLabel(QWidget* parent, const QString& text, const QString& name) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    l->setStyleSheet("font-size:17px;");
    return l;
}

namespace {
constexpr int kShownPx = 17, kShownLeastWidth = 120;
}

ShownText::ShownText(QWidget* parent, const QString& name, std::function<QString()> text)
    : QLabel(parent), text_(std::move(text)) {
    setObjectName(name);
    setMinimumHeight(40);
    px_ = kShownPx;
    setStyleSheet(ui::fieldStyle(px_));
}

void ShownText::refreshFromData() {
    if (text_) setText(text_());
    fitText();
}

// Caps the least width the layout must respect: a hint of 300 becomes 120, while one of 80 stays
// 80. Without the cap a long text would force its full width on the window.
QSize ShownText::minimumSizeHint() const {
    QSize s = QLabel::minimumSizeHint();
    s.setWidth(std::min(s.width(), kShownLeastWidth));
    return s;
}

void ShownText::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    fitText();
}

void ShownText::fitText() {
    QFont f = font();
    // Measuring starts from the full size and not from `px_`, so a text that was shrunk grows
    // again when it gets shorter or the label wider.
    f.setPixelSize(kShownPx);
    const int px = ui::fittingFont(f, text(), contentsRect().width()).pixelSize();
    // An unchanged size stops here; a new style sheet can cause another layout and resize, which
    // would call this again.
    if (px == px_) return;
    px_ = px;
    setStyleSheet(ui::fieldStyle(px_));
}

}  // namespace hd::inventory
