/*
 * Builds the shared parts of the cashier's touch windows and carries text between a QLineEdit and
 * the window-free rules of keypad_rules. A key press typically reads the box with boxOf, computes
 * a new KeypadBox by a rule, and shows it with showBox, or with enterNumber where a number past
 * the field's room must be refused aloud. Typing on a keyboard skips that path and is held by what
 * holdEntry installs.
 */
#include "cashier/keypad_kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/stdforms.h"
#include "ui/style.h"

namespace hd::cashier {

namespace {

// What a keyboard may type into a box held to a limit: its form (entryForm); the room of a number
// is held by holdEntry's check, which says its refusal.
class EntryValidator : public QValidator {
public:
    EntryValidator(EntryLimit limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int&) const override {
        // There is no Intermediate state, so a refused keystroke never appears. entryForm must
        // therefore accept numbers still being typed, such as an empty box or "12." where decimals
        // are allowed.
        return entryForm(input.toStdString(), limit_) ? Acceptable : Invalid;
    }

private:
    EntryLimit limit_;
};

}  // namespace

QGridLayout* keypadFrame(ui::StdForms& w, const QString& caption, bool titleBar) {
    w.setWindowTitle(caption);
    // Changing the flags hides a window that is already visible, so this belongs to construction,
    // before the window is shown. CustomizeWindowHint drops the default title bar buttons, and
    // WindowTitleHint brings back the bar alone.
    w.setWindowFlags(titleBar ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              : Qt::Dialog | Qt::FramelessWindowHint);
    w.pcondflag = 3;
    w.pxytype = 5;
    w.Form1()->setStyleSheet(ui::css("#Form1{background:@formGround;border:2px solid @formFrame;}"));
    auto* lay = new QGridLayout(w.Form1());
    lay->setContentsMargins(14, 14, 14, 14);
    lay->setSpacing(6);
    return lay;
}

QLabel* keypadTitle(QWidget* parent, const QString& text) {
    QLabel* l = ui::touchLabel(parent, "title", text, 24);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(ui::headingStyle(0));
    return l;
}

ui::NumberShape entryShape(const EntryLimit& limit, int shown) {
    // The total width counts the decimal point: 9 whole digits and 4 decimals give 9 + 4 + 1 = 14.
    // The decimals shown are capped at the limit's own, so asking for 6 of 4 gives 4.
    return {limit.digits + limit.decimals + (limit.decimals > 0 ? 1 : 0), limit.decimals, false,
            shown < 0 ? limit.decimals : std::min(shown, limit.decimals)};
}

void holdEntry(QLineEdit* box, const EntryLimit& limit, const QString& caption, int shown,
               std::function<void()> refused) {
    box->setValidator(new EntryValidator(limit, box));
    // The validator already bounds a text's width, and a card number has no numeric shape to
    // check.
    if (limit.text) return;
    const ui::NumberShape shape = entryShape(limit, shown);
    // The shape is captured by value because the check runs long after `limit` may be gone.
    ui::NumberRoom room{[shape] { return std::optional<ui::NumberShape>(shape); }, {}, std::move(refused)};
    if (!caption.isEmpty()) room.caption = [caption] { return caption; };
    ui::holdNumber(box, std::move(room));
}

db::DataSession* callerSessionOf(QWidget* parent) {
    // The pointer is borrowed from the parent's form set, which must outlive its use.
    ui::StdForms* f = parent ? ui::FrameworkControl::formSetOf(parent) : nullptr;
    return f ? &f->session() : nullptr;
}

// ---------------------------------------------------------------- the keypads' parts

QLineEdit* padBox(QWidget* parent, const EntryLimit* limit, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMinimumHeight(56);
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setPixelFont(b, 30);
    if (limit) holdEntry(b, *limit, {});
    return b;
}

QPushButton* padKey(ui::StdForms& w, const QString& name, const QString& caption, std::function<void()> act,
                    int width, int height) {
    QPushButton* b = ui::touchButton(w.Form1(), name, caption, width, height);
    // With `w` as the context object, Qt drops the connection when the window is destroyed.
    QObject::connect(b, &QPushButton::clicked, &w, [act = std::move(act)] { act(); });
    return b;
}

QPushButton* findKey(const ui::StdForms& w, const QString& caption) {
    for (QPushButton* b : w.Form1()->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

void showBox(QLineEdit* box, const KeypadBox& b) {
    // Unchanged text is not set again, which would move the caret and clear the undo history.
    // Selection and caret come last because setText resets both.
    if (box->text() != q(b.text)) box->setText(q(b.text));
    box->setFocus(Qt::OtherFocusReason);
    if (b.selected)
        box->selectAll();
    else
        box->setCursorPosition(std::min(b.caret, static_cast<int>(box->text().size())));
}

KeypadBox boxOf(const QLineEdit* box) {
    KeypadBox b;
    b.text = box->text().toStdString();
    b.caret = box->cursorPosition();
    // A selection of only part of the text counts as none.
    b.selected = box->hasSelectedText() && box->selectedText() == box->text() && !box->text().isEmpty();
    return b;
}

void enterNumber(QLineEdit* box, const KeypadBox& next, const KeypadBox& opening, const QString& caption,
                 const ui::NumberShape& room) {
    // This refusal is reached only if `next` was built under openEntry's limit; under the field's
    // own limit the key rules would already have dropped the digit without a word.
    if (const core::Outcome r = ui::typedRefusal(caption, room, q(next.text))) {
        showBox(box, opening);
        ui::showOutcome(r);
        return;
    }
    showBox(box, next);
}

void digitGrid(ui::StdForms& w, QGridLayout* lay, int row, const QString& backCaption,
               const std::function<void(char)>& digit, const std::function<void()>& back) {
    static const char rows[3][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Each key captures its own digit and a copy of the handler, since the references
            // passed in may end with this call.
            const char d = rows[r][c];
            lay->addWidget(padKey(w, QString("key%1").arg(d), QString(d), [digit, d] { digit(d); }), row + r,
                           c);
        }
    lay->addWidget(padKey(w, "key0", "0", [digit] { digit('0'); }), row + 3, 0);
    lay->addWidget(padKey(w, "keyback", backCaption, back, 196), row + 3, 1, 1, 2);
}

}  // namespace hd::cashier
