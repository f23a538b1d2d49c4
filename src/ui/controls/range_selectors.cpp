/*
 * Builds rows of a start and an end box and presets them with the bounds of a table's field.
 * presetValue fetches the lowest or highest value through a temporary cursor;
 * PChoiceX::initControl uses it for both boxes, while PChoiceW::initControl uses it or moves the
 * table's open cursor, as a setting decides. Presets enter a box through setShown, which leaves it
 * unmodified, but the copy from start to end goes through typeText and commitToData. Both
 * initControl methods need a form set around the control, and pdispvalue must be set before they
 * run.
 */
#include "ui/controls/range_selectors.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>

#include "core/globals.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {

namespace {

// One right click can bring both events, so the copy may run twice, with the same text.
bool isRightClick(QEvent* e) {
    if (e->type() == QEvent::ContextMenu) return true;
    if (e->type() == QEvent::MouseButtonPress)
        return static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
    return false;
}

// The box takes the value as though the window had set it: shown, not typed.
void setShown(InputBox* box, const QString& v) {
    box->setText(v);
    box->setModified(false);
}

}  // namespace

// An unknown table or field, another kind, an empty table and a failed query all give nullopt, so
// callers cannot tell them apart. With live values 3, 7 and 9, kind 1 gives 3 and kind 2 gives 9.
std::optional<QString> presetValue(db::DataSession& s, const QString& table, const QString& field, int kind) {
    if (kind != 1 && kind != 2) return std::nullopt;
    const db::TableDef* t = s.db().tableDef(table.trimmed().toStdString());
    if (!t) return std::nullopt;
    const db::FieldDef* f = t->field(field.trimmed().toLower().toStdString());
    if (!f) return std::nullopt;
    const std::string before = s.selected();
    // A fresh alias keeps the query apart from the work areas the window has open.
    const std::string alias = core::tempfile('C');
    std::optional<QString> out;
    try {
        // The first row in the field's order, up or down: MIN and MAX in both engines' collation.
        const db::Sql col = db::Sql::fieldName(*t, f->name);
        db::Sql sql =
            db::Sql("SELECT ") + col + " FROM " + s.ident(t->name) + R"( WHERE "_del" = 0 ORDER BY )" + col;
        if (kind == 1)
            sql += " ASC LIMIT 1";
        else
            sql += " DESC LIMIT 1";
        db::Cursor& c = s.query(sql, {}, alias);
        if (!c.eof()) out = editText(*f, c.value(f->name));  // a bound: every place it holds
    } catch (const std::exception&) {
        // The failure is swallowed on purpose of the flow: control goes on to the close and the
        // reselection below, which both outcomes need.
        out.reset();
    }
    s.close(alias);
    if (!before.empty() && s.used(before)) s.select(before);
    return out;
}

// ---------------------------------------------------------------- both

template <class Box>
RangeSelector<Box>::RangeSelector(QWidget* parent, const QString& name, const QString& caption)
    : QWidget(parent) {
    setObjectName(name);
    Slabel1 = new SLabel(this, "Slabel1", caption);
    xbeginno = new Box(this, "xbeginno");
    Slabel2 = new SLabel(this, "Slabel2", QString::fromUtf8("至"));
    xendno = new Box(this, "xendno");
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(8);
    lay->addWidget(Slabel1);
    lay->addWidget(xbeginno, 1);
    lay->addWidget(Slabel2);
    lay->addWidget(xendno, 1);
    Slabel1->installEventFilter(this);
    Slabel2->installEventFilter(this);
    // The end box's right click copies; it shows no edit menu.
    xendno->onRightClick = [this](const QPoint&) { copyStartToEnd(); };
}

template <class Box>
void RangeSelector<Box>::copyStartToEnd() {
    xendno->typeText(xbeginno->text());
    xendno->commitToData();
}

template <class Box>
bool RangeSelector<Box>::eventFilter(QObject* o, QEvent* e) {
    if ((o == Slabel1 || o == Slabel2) && isRightClick(e)) {
        copyStartToEnd();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// The member functions are defined in this source file, so each kind of box needs its
// instantiation here; a further kind would not link without one.
template class RangeSelector<STextBox>;
template class RangeSelector<BGetKey>;

// ---------------------------------------------------------------- pchoice_x

PChoiceX::PChoiceX(QWidget* parent, const QString& name)
    : RangeSelector(parent, name, QString::fromUtf8("查詢範圍 從")) {}

void PChoiceX::initControl() {
    StdForms* f = formSetOf(this);
    if (!f) return;
    for (STextBox* b : {xbeginno, xendno}) {
        if (b->pdispvalue != 1 && b->pdispvalue != 2) continue;  // the window's own value stays
        // With no value found the box is emptied, whereas a box skipped above keeps its text.
        setShown(b,
                 presetValue(f->session(), b->pdispselect, b->pdispkey, b->pdispvalue).value_or(QString()));
    }
}

// ---------------------------------------------------------------- pchoice_w

PChoiceW::PChoiceW(QWidget* parent, const QString& name)
    : RangeSelector(parent, name, QString::fromUtf8("查詢代號 從")) {}

// The table is looked up in upper case and the field in lower case. A box whose table or field is
// unknown keeps its present length limit.
void PChoiceW::holdWholeKeys(const db::Catalogue& catalogue) {
    for (BGetKey* b : {xbeginno, xendno}) {
        const db::TableDef* t = catalogue.table(b->pshowselect.trimmed().toUpper().toStdString());
        const db::FieldDef* f = t ? t->field(b->pshowkey.trimmed().toLower().toStdString()) : nullptr;
        if (f) b->setMaxLength(f->width());
    }
}

void PChoiceW::initControl() {
    StdForms* f = formSetOf(this);
    if (!f) return;
    db::DataSession& s = f->session();
    for (BGetKey* b : {xbeginno, xendno}) {
        const int kind = b->pdispvalue;
        if (kind != 1 && kind != 2) continue;
        if (settings::on(settings::named::keyLookupsByQuery)) {
            // An empty table gives one blank.
            setShown(b, presetValue(s, b->pshowselect, b->pshowkey, kind).value_or(" "));
            continue;
        }
        // The table's own work area in its current order: its first or last row, left there.
        const std::string alias = b->pshowselect.trimmed().toLower().toStdString();
        // The result follows the order in force: if that is not the key's order, the first row
        // need not hold the lowest key. A table that is not open leaves the box as it is.
        db::Cursor* t = s.cursor(alias);
        if (!t) continue;
        const std::string before = s.selected();
        if (kind == 1)
            t->goTop();
        else
            t->goBottom();
        const std::string key = b->pshowkey.trimmed().toLower().toStdString();
        // No row or an unknown key field empties the box, where the query above gives one blank.
        setShown(b, t->eof() || t->fieldIndex(key) < 0 ? QString() : QString::fromStdString(t->str(key)));
        if (!before.empty() && s.used(before)) s.select(before);
    }
}

}  // namespace hd::ui
