/*
 * Checks numbers against the width of the fields they are meant for, and writes them only when
 * every one fits. A NumberPut collects items through to(), typed() and check(); refusal() finds
 * the first that does not fit, fits() shows it, and write() stores the items that have a cursor.
 * The rest finds the caption by which a message names a box. Cursors are kept as pointers, so they
 * must live until write() has run.
 */
#include "ui/forms/number_put.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QWidget>
#include <climits>

#include "core/data_errors.h"
#include "core/field_decimals.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/show_outcome.h"

namespace hd::ui {

// ---- shapes and messages

NumberShape NumberShape::of(const db::FieldDef& f) {
    // An integer field shows no decimals; for other fields the site's setting decides how many are
    // shown.
    const bool integer = f.type() == db::FieldType::I;
    return {f.width(), f.decimals(), integer,
            integer ? 0 : core::siteDecimals(f.name, f.width(), f.decimals())};
}

Decimal NumberShape::largest() const {
    return integer ? Decimal(static_cast<long long>(INT32_MAX)) : Decimal::largest(width, decimals);
}

// An integer is rounded before the comparison: 2147483647.4 becomes 2147483647 and is held, while
// 2147483647.6 becomes 2147483648 and is not.
bool NumberShape::holds(const Decimal& v) const {
    if (integer)
        return v.round(0) <= Decimal(static_cast<long long>(INT32_MAX)) &&
               v.round(0) >= Decimal(static_cast<long long>(INT32_MIN));
    return v.fits(width, decimals);
}

core::Outcome tooLargeMessage(const QString& caption, const NumberShape& s) {
    return core::tooLargeMessage(caption.toStdString(), s.width, s.decimals, s.integer, s.shown);
}

// Thousands commas are dropped, so "1,234" gives 1234. Empty text is 0, and nullopt means the text
// is not a number.
std::optional<Decimal> typedNumber(const QString& text) {
    const std::string t = text.trimmed().remove(',').toStdString();
    if (t.empty()) return Decimal();
    return Decimal::parse(t);
}

core::Outcome typedRefusal(const QString& caption, const NumberShape& s, const QString& text) {
    const QString t = text.trimmed().remove(',');
    // A lone sign or point is a number just begun, so it is let through while the user is still
    // typing.
    if (t == "-" || t == "+" || t == "." || t == "-." || t == "+.") return {};
    // Empty text passes as 0. Text that is not a number gets the same message as one that is too
    // large.
    if (auto n = typedNumber(t); n && s.holds(*n)) return {};
    return tooLargeMessage(caption, s);
}

// ---- NumberPut

void NumberPut::add(db::Cursor* c, std::string_view field, const QString& caption, std::optional<Decimal> v) {
    Item it;
    it.cursor = c;
    it.field = std::string(field);
    it.caption = caption;
    it.value = v;
    // A new item makes the earlier answer stale, so the next refusal() goes through the list
    // again. The shape is still unset here; each caller fills it in through items_.back().
    checked_ = false;
    items_.push_back(std::move(it));
}

namespace {

// Throws on an unknown field name, so callers can use the reference without a null test.
const db::FieldDef& fieldOf(db::Cursor& c, std::string_view field) {
    const db::FieldDef* f = c.def().field(field);
    if (!f) throw db::DbError(db::DbError::Kind::Generic, c.alias() + " has no field " + std::string(field));
    return *f;
}

}  // namespace

NumberPut& NumberPut::to(db::Cursor& c, std::string_view field, const QString& caption, const Decimal& v) {
    return to(c, field, caption, std::optional<Decimal>(v));
}

NumberPut& NumberPut::to(db::Cursor& c, std::string_view field, const QString& caption,
                         const std::optional<Decimal>& v) {
    add(&c, field, caption, v);
    items_.back().shape = NumberShape::of(fieldOf(c, field));
    return *this;
}

NumberPut& NumberPut::to(db::Cursor& c, std::string_view field, const QString& caption, const Computed& v) {
    return to(c, field, caption, Decimal::computed(v));
}

NumberPut& NumberPut::check(db::Cursor& c, std::string_view field, const QString& caption,
                            const std::optional<Decimal>& v) {
    // The null cursor makes write() pass over this item; c serves only to look up the field's
    // shape. A value that does not fit still stops all the writes.
    add(nullptr, field, caption, v);
    items_.back().shape = NumberShape::of(fieldOf(c, field));
    return *this;
}

NumberPut& NumberPut::check(db::Cursor& c, std::string_view field, const QString& caption,
                            const Computed& v) {
    return check(c, field, caption, Decimal::computed(v));
}

NumberPut& NumberPut::check(const QString& caption, const NumberShape& s, const std::optional<Decimal>& v) {
    add(nullptr, {}, caption, v);
    items_.back().shape = s;
    return *this;
}

NumberPut& NumberPut::check(const QString& caption, const NumberShape& s, const Computed& v) {
    return check(caption, s, Decimal::computed(v));
}

NumberPut& NumberPut::typed(db::Cursor& c, std::string_view field, const QString& caption,
                            const QString& text) {
    // Text that is not a number arrives as nullopt, which refusal() treats like a number too
    // large.
    return to(c, field, caption, typedNumber(text));
}

// The answer is kept until another item is added. Items are examined in the order they were added,
// and the first that fails gives the message.
const core::Outcome& NumberPut::refusal() {
    if (!checked_) {
        refusal_ = {};
        for (const Item& it : items_) {
            if (it.value && it.shape.holds(*it.value)) continue;
            refusal_ = tooLargeMessage(it.caption, it.shape);
            break;
        }
        checked_ = true;
    }
    return refusal_;
}

bool NumberPut::fits() {
    // An empty outcome means there is no refusal.
    if (!refusal()) return true;
    showOutcome(refusal_);
    return false;
}

bool NumberPut::write() {
    // All items are checked before the first replace: if the third of three is too large, the
    // first two are not written either. This check also guarantees that each value dereferenced
    // below is present.
    if (!fits()) return false;
    for (const Item& it : items_)
        if (it.cursor) it.cursor->replace(it.field, db::Value(*it.value));
    return true;
}

bool putNumber(db::Cursor& c, std::string_view field, const QString& caption, const Decimal& v) {
    return NumberPut().to(c, field, caption, v).write();
}

bool putNumber(db::Cursor& c, std::string_view field, const QString& caption, const Computed& v) {
    return NumberPut().to(c, field, caption, v).write();
}

// ---- captions of boxes

void setBoxCaption(QWidget* box, const QString& caption) {
    // A blank caption is ignored, so it cannot clear one set earlier.
    if (box && !caption.trimmed().isEmpty()) box->setProperty("hdcaption", caption.trimmed());
}

namespace {

QString labelText(const QWidget* w) {
    if (auto* s = qobject_cast<const SLabel*>(w)) return s->caption();
    // Removes the shortcut mark: "&Name" becomes "Name".
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text().remove('&');
    return {};
}

// The label before the box in the layout that holds it: the cell to its left in a grid, the item
// before it in a row.
QString besideLabel(const QWidget* box) {
    const QWidget* parent = box->parentWidget();
    if (!parent || !parent->layout()) return {};
    // indexOf finds only a layout's direct items, so nested layouts are put on this list and
    // searched in turn.
    std::vector<QLayout*> todo{parent->layout()};
    while (!todo.empty()) {
        QLayout* l = todo.back();
        todo.pop_back();
        const int at = l->indexOf(box);
        if (at >= 0) {
            if (auto* g = qobject_cast<QGridLayout*>(l)) {
                int row = 0, col = 0, rs = 0, cs = 0;
                g->getItemPosition(at, &row, &col, &rs, &cs);
                // Cells without a widget are skipped. For a box in column 3 with column 2 empty,
                // the widget in column 1 decides, and the result is empty if that is not a label.
                for (int c = col - 1; c >= 0; --c)
                    if (QLayoutItem* it = g->itemAtPosition(row, c); it && it->widget()) {
                        const QString t = labelText(it->widget());
                        return t;
                    }
                return {};
            }
            for (int i = at - 1; i >= 0; --i)
                if (QLayoutItem* it = l->itemAt(i); it && it->widget()) return labelText(it->widget());
            return {};
        }
        for (int i = 0; i < l->count(); ++i)
            if (QLayout* sub = l->itemAt(i)->layout()) todo.push_back(sub);
    }
    return {};
}

}  // namespace

// Tries the sources from the most explicit to the least: the caption set by setBoxCaption, the
// labelled field around the box, the label beside it, the bound field's caption, and last the
// object name.
QString boxCaption(const QWidget* box) {
    if (!box) return {};
    if (QString c = box->property("hdcaption").toString(); !c.isEmpty()) return c;
    for (const QObject* p = box->parent(); p; p = p->parent()) {
        // A surrounding labelled field settles it even when its caption is blank; the later
        // sources are then not tried.
        if (auto* g = qobject_cast<const GetKey*>(p)) return g->caption().trimmed();
        if (auto* g = qobject_cast<const FGetKey*>(p)) return g->caption().trimmed();
        if (qobject_cast<const StdForms*>(p)) break;
    }
    if (QString c = besideLabel(box).trimmed(); !c.isEmpty()) return c;
    if (auto* in = qobject_cast<const InputBox*>(box); in && in->binding.bound()) {
        if (const db::FieldDef* f = in->binding.field(in)) {
            const db::Cursor* c = in->binding.cursor(in);
            // For a view the caption is looked up under its base table. If none is known, the
            // field's own name is used.
            const std::string known =
                c ? core::fieldCaption(c->view() ? c->view()->baseTable : c->tableName(), f->name)
                  : std::string();
            return QString::fromStdString(known.empty() ? f->name : known);
        }
    }
    return box->objectName();
}

}  // namespace hd::ui
