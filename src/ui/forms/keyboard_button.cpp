/*
 * Tracks which input of a window last took the focus, and lets the keyboard button edit that
 * input's value. FocusTracker stores the input's path, label and type letter in the StdForms, and
 * keyboardButton later finds the widget again from that path. The value then goes through
 * inputValue, the runner or the real keyboard, and setInputValue. inputValue and setInputValue
 * test the widget kinds in the same order, so a kind added to one needs its place in the other.
 */
#include "ui/forms/keyboard_button.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <optional>

#include "core/globals.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/zdkeyboard.h"
#include "ui/forms/stdforms.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {

namespace {

// Starts as an empty std::function, which keyboardButton takes to mean the real keyboard.
KeyboardRunner& runner() {
    static KeyboardRunner r;
    return r;
}

std::optional<db::Value> realKeyboard(const KeyboardCall& c) {
    ZdKeyboard k(c.value, c.caller, &c.caller->session());
    k.setMasked(c.masked);
    k.run();
    if (k.result() != QDialog::Accepted) return std::nullopt;
    return k.lcRetvalue;
}

// The label of a labelled field (GetKey, FGetKey) around the input.
QString labelOf(QWidget* input) {
    // The search starts at the parent and ends at the window itself, so an input outside a
    // labelled field gets an empty label.
    for (QObject* p = input ? input->parent() : nullptr; p; p = p->parent()) {
        if (auto* g = qobject_cast<GetKey*>(p)) return g->caption();
        if (auto* g = qobject_cast<FGetKey*>(p)) return g->caption();
        if (qobject_cast<StdForms*>(p)) break;
    }
    return {};
}

// The input is the tracker's parent, so the tracker is deleted with it. The form is held by
// reference and has to outlive the input.
class FocusTracker : public QObject {
public:
    FocusTracker(StdForms& f, QWidget* input, QString label)
        : QObject(input), f_(f), input_(input), label_(std::move(label)) {
        input->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == input_ && e->type() == QEvent::FocusIn) {
            f_.pobjname = objectPath(input_);
            f_.pobjlabel = label_.isEmpty() ? labelOf(input_) : label_;
            // Called for its type letter alone; the value is dropped here and read afresh when the
            // button is pressed.
            inputValue(input_, &f_.pdatatype);
        }
        // False lets the input handle its own focus event.
        return false;
    }

private:
    StdForms& f_;
    QWidget* input_;
    QString label_;
};

}  // namespace

void setKeyboardRunner(KeyboardRunner r) {
    runner() = std::move(r);
}

void trackKeyboardInput(StdForms& f, QWidget* input, const QString& label) {
    // Calling this twice for one input leaves two trackers. Qt runs the filter installed last
    // first, so the label given in the first call is the one that stays.
    if (input) new FocusTracker(f, input, label);
}

db::Value inputValue(QWidget* input, QString* typeLetter) {
    auto letter = [&](const char* t) {
        if (typeLetter) *typeLetter = t;
    };
    // InputBox comes before the plain line edit because its bound field decides the type; a plain
    // line edit gives text whatever is in it.
    if (auto* box = qobject_cast<InputBox*>(input)) {
        const QString text = box->text();
        if (const db::FieldDef* f = box->binding.field(box)) {
            if (f->type() == db::FieldType::N || f->type() == db::FieldType::I) {
                letter("N");
                // Text that does not parse as a number, such as "abc", is handed over as 0.
                const auto d = Decimal::parse(text.trimmed().toStdString());
                return f->type() == db::FieldType::I
                           ? db::Value(static_cast<int64_t>(d.value_or(Decimal()).toInt()))
                           : db::Value(d.value_or(Decimal()));
            }
            if (f->type() == db::FieldType::D) {
                letter("D");
                return db::Value(core::globals().parseDate(text.trimmed().toStdString()).value_or(Date()));
            }
        }
        letter("C");
        return db::Value(text.toStdString());
    }
    if (auto* e = qobject_cast<QLineEdit*>(input)) {
        letter("C");
        return db::Value(e->text().toStdString());
    }
    if (auto* s = qobject_cast<QSpinBox*>(input)) {
        letter("N");
        return db::Value(static_cast<int64_t>(s->value()));
    }
    if (auto* s = qobject_cast<QDoubleSpinBox*>(input)) {
        letter("N");
        // Goes through text with the box's own number of decimals, so 0.1 in a box of two decimals
        // becomes exactly 0.10 and not the nearest binary fraction.
        return db::Value(Decimal::parse(QString::number(s->value(), 'f', s->decimals()).toStdString())
                             .value_or(Decimal()));
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(input)) {
        letter("C");
        return db::Value(e->toPlainText().toStdString());
    }
    if (auto* g = qobject_cast<GridView*>(input)) {
        // The cell being typed into, else the current cell.
        if (auto* e = qobject_cast<QLineEdit*>(g->cellEditor())) return inputValue(e, typeLetter);
        letter("C");
        const QModelIndex i = g->currentIndex();
        return db::Value(i.isValid() ? g->model()->data(i, Qt::EditRole).toString().toStdString()
                                     : std::string());
    }
    letter("C");
    return db::Value(std::string());
}

void setInputValue(QWidget* input, const db::Value& v) {
    // Typed on the keyboard: what code page 950 cannot hold is left out and said, as where it is
    // typed into the box itself.
    std::optional<QString> text;
    // Built on first use and then kept. The spin box branches never call it, so a number raises no
    // message about dropped characters, and a repeated call would not say it twice.
    auto shown = [&]() -> QString {
        if (text) return *text;
        if (v.isDate()) {
            text = QString::fromStdString(v.date().isEmpty() ? std::string()
                                                             : core::globals().showDate(v.date()));
        } else {
            QString dropped;
            text = keepEncodable(QString::fromStdString(v.text()), &dropped);
            sayUnencodable(dropped);
        }
        return *text;
    };
    if (auto* box = qobject_cast<InputBox*>(input)) {
        box->typeText(shown());
        box->commitToData();
    } else if (auto* e = qobject_cast<QLineEdit*>(input)) {
        e->setText(shown());
        // setText clears the modified flag, so it is set again afterwards to make the answer count
        // as typing.
        e->setModified(true);
    } else if (auto* s = qobject_cast<QSpinBox*>(input)) {
        // setValue clamps to the spin box's range: 150 in a box that ends at 99 becomes 99.
        s->setValue(static_cast<int>(v.integer()));
        // Only some spin boxes are also a FrameworkControl; a plain one just keeps the value.
        if (auto* c = dynamic_cast<FrameworkControl*>(s)) c->commitToData();
    } else if (auto* s = qobject_cast<QDoubleSpinBox*>(input)) {
        s->setValue(v.number().toDouble());
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(input)) {
        e->setPlainText(shown());
        e->document()->setModified(true);
        if (auto* c = dynamic_cast<FrameworkControl*>(e)) c->commitToData();
    } else if (auto* g = qobject_cast<GridView*>(input)) {
        const QModelIndex i = g->currentIndex();
        // With an editor open, the text goes through it and the grid commits it. Without one the
        // model is written directly, and only where the cell is editable.
        if (auto* c = qobject_cast<QLineEdit*>(g->cellEditor())) {
            c->setText(shown());
            g->commitOpenEditor();
        } else if (i.isValid() && (g->model()->flags(i) & Qt::ItemIsEditable)) {
            g->model()->setData(i, shown(), Qt::EditRole);
        }
    }
}

bool keyboardButton(StdForms& f, const std::optional<db::Value>& preset) {
    if (f.pobjname.trimmed().isEmpty()) return false;
    QWidget* input = f.widgetAt(f.pobjname);
    if (!input) return false;
    db::DataSession& s = f.session();
    // Remembered before the keyboard runs, since the keyboard works in the same data session and
    // may select another alias.
    const std::string before = s.selected();
    KeyboardCall call{&f, input, inputValue(input), false};
    // Any echo mode but Normal counts as masked, so a box that shows nothing at all is masked too.
    if (auto* e = qobject_cast<QLineEdit*>(input)) call.masked = e->echoMode() != QLineEdit::Normal;
    std::optional<db::Value> lcRetvalue = runner() ? runner()(call) : realKeyboard(call);
    // The alias may have been closed in the meantime, so it is selected only if still in use. This
    // comes before the write-back and also happens when the keyboard was cancelled.
    if (!before.empty() && s.used(before)) s.select(before);
    if (!lcRetvalue) lcRetvalue = preset;
    if (!lcRetvalue) return false;
    setInputValue(input, *lcRetvalue);
    input->setFocus();
    return true;
}

}  // namespace hd::ui
