#include "ui/controls/keyfields.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"

namespace hd::ui {

namespace {

bool constantTrue(const QString& expr) {
    const QString e = expr.trimmed().toLower();
    return e == ".t." || e == ".y." || e == "true";
}

// The key value as the key field's type holds it.
db::Value keyValue(const db::FieldDef& f, const QString& text) {
    switch (f.type()) {
        case db::FieldType::N: return db::Value(Decimal::parse(text.trimmed().toStdString()).value_or(Decimal()));
        case db::FieldType::I: return db::Value(static_cast<int64_t>(text.trimmed().toLongLong()));
        case db::FieldType::D: return db::Value(core::globals().parseDate(text.trimmed().toStdString()).value_or(Date()));
        default: return db::Value(text.toStdString());
    }
}

// A tag over the key field alone, the named one first.
const db::TagDef* keyTag(const db::TableDef& t, const std::string& named, const std::string& field) {
    auto alone = [&](const db::TagDef* g) {
        return g && g->parts.size() == 1 && g->parts[0].form == db::TagPart::Form::Field && g->parts[0].field == field;
    };
    if (const db::TagDef* g = t.tag(named); alone(g)) return g;
    for (const auto& g : t.tags)
        if (alone(&g)) return &g;
    return nullptr;
}

}  // namespace

// ---- FGetKey

KeyLookupOptions keyLookup(const QString& picker, const QString& table, const QString& key, const QString& tag) {
    KeyLookupOptions o;
    o.pshowform = picker;
    o.pshowselect = table;
    o.pshowkey = key;
    o.pshoworder = tag;
    return o;
}

FGetKey::FGetKey(QWidget* parent, const QString& name, const QString& caption) : QWidget(parent) {
    setObjectName(name);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(8);
    label1 = new SLabel(this, "label1", caption);
    text1 = new KeyBox(this, "text1", this, false);
    label1->setBuddy(text1);
    lay->addWidget(label1);
    lay->addWidget(text1, 1);
    setMinimumHeight(40);
}

void FGetKey::bind(const QString& source) { text1->bind(source); }
QString FGetKey::text() const { return text1->text(); }
bool FGetKey::check() { return text1->check(); }
void FGetKey::lookup() { text1->lookup(); }

// ---- BGetKey

BGetKey::BGetKey(QWidget* parent, const QString& name) : KeyBox(parent, name, this, true) { pshowcol = 5; }

// ---- KeyBox

KeyBox::KeyBox(QWidget* parent, const QString& name, KeyLookupOptions* options, bool single)
    : InputBox(parent, name), opt_(options), single_(single) {
    setToolTip(core::globals().english() ? "Browsable data under the mouse two" : "按滑鼠二下可瀏覽資料");
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        picked_.reset();
        if (fitting_ || !settings::on(settings::named::upperCaseKeys)) return;
        const QString up = t.toUpper();
        if (up == t) return;
        int pos = cursorPosition();
        fitting_ = true;
        setText(up);
        setCursorPosition(pos);
        setModified(true);
        fitting_ = false;
    });
}

bool KeyBox::accepts() const {
    if (when) return when();
    const int m = windowMode(this);
    return opt_->pmainkey ? m == 1 : (m == 1 || m == 3);
}

void KeyBox::refreshFromData() {
    picked_.reset();
    InputBox::refreshFromData();
}

void KeyBox::typeText(const QString& t) {
    picked_.reset();
    InputBox::typeText(t);
}

void KeyBox::entered() {
    if (StdForms* f = formSetOf(this)) f->setProperty("pshowmark", false);
    InputBox::entered();
}

bool KeyBox::leaving() {
    if (!check()) return false;
    commitToData();
    if (afterLeave) afterLeave();
    return true;
}

void KeyBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        lookup();
        e->accept();
        return;
    }
    InputBox::keyPressEvent(e);
}

void KeyBox::contextMenuEvent(QContextMenuEvent* e) {
    if (single_ && !onRightClick) {
        e->accept();  // the single box has no edit menu
        return;
    }
    InputBox::contextMenuEvent(e);
}

void KeyBox::lookup() {
    StdForms* f = formSetOf(this);
    if (!f || !accepts()) return;
    const KeyLookupOptions& o = *opt_;
    Picker p = o.picker ? o.picker : pickWindow(o.pshowform);
    if (!p) {
        openPickWindow(o.pshowform, {}, {});  // says the window is not built yet
        return;
    }
    db::DataSession& s = f->session();
    const std::string before = s.selected();
    db::Cursor* was = single_ && !before.empty() ? s.cursor(before) : nullptr;
    const long long rec = was ? was->recno() : 0;
    f->pfuture2 = QString("WINDOWS");
    const QString answer = p(PickCall{f, this, text(), o.pshowrow, o.pshowcol, {}});
    if (!before.empty() && s.used(before)) {
        s.select(before);
        if (was && s.cursor(before) == was && was->recno() != rec && !was->goRecord(rec)) was->goTop();
    }
    if (answer != kNoShow) {
        const QString v = QString::fromStdString(std::string(cp950::rtrim(answer.toStdString())));
        typeText(v);
        picked_ = v;
    }
    setFocus();
    f->setProperty("pshowmark", answer != kNoShow && !answer.trimmed().isEmpty());
}

std::optional<long long> KeyBox::find(StdForms& f, Match m, const QString& value) {
    const KeyLookupOptions& o = *opt_;
    db::DataSession probe(f.session().db());
    db::Cursor& c = probe.use(o.pshowselect.trimmed().toStdString(), "keytest");
    const std::string key = o.pshowkey.trimmed().toLower().toStdString();
    const db::FieldDef* kf = c.def().field(key);
    if (!kf) throw db::DbError(db::DbError::Kind::Generic, c.tableName() + " has no field " + key);
    const std::string order = o.pshoworder.trimmed().toLower().toStdString();
    bool hit = false;
    if (m == Match::Exact) {
        hit = c.locateEqual({{key, keyValue(*kf, value)}});
    } else if (m == Match::Seek && c.def().tag(order)) {
        c.setOrder(order);
        hit = c.seek(value.toStdString());
    } else {
        // The stored key, as wide as its field, begins with the value (cut at that width).
        const std::string v = kf->type() == db::FieldType::C ? cp950::cut(value.toStdString(), kf->width()) : value.toStdString();
        auto begins = [&](db::Cursor& r) {
            const std::string stored = kf->type() == db::FieldType::C ? cp950::pad(r.str(key), kf->width()) : r.str(key);
            return stored.compare(0, v.size(), v) == 0;
        };
        if (const db::TagDef* t = keyTag(c.def(), order, key)) {
            c.setOrder(t->name);
            hit = c.seek(v) && begins(c);
        } else {
            hit = c.locate(begins);
        }
    }
    std::optional<long long> rec;
    if (hit) rec = c.recno();
    probe.closeAll();
    return rec;
}

bool KeyBox::check() {
    StdForms* f = formSetOf(this);
    if (!f) return true;
    const KeyLookupOptions& o = *opt_;
    const bool en = core::globals().english();
    const bool adding = f->pcondflag == 1;
    if (f->pfuture2.toString() == "WINDOWS") f->pfuture2 = QString();
    // A key the picker put there is not tested again while the box holds it untouched; anything
    // typed over it is. A record's own key while adding is always tested: the list only holds
    // keys that exist.
    if (picked_ && *picked_ == text() && !(o.pmainkey && adding)) return true;
    if (f->pcondflag == 7) return true;
    const QString value = text();
    if (value.trimmed().isEmpty()) return true;
    auto refuse = [&](const char* zh, const char* english) {
        stopBox(en ? english : zh, en);
        if (core::globals()._xtouchmode == "!") InputBox::typeText(QString());
        picked_.reset();
        return false;
    };
    if (o.psqlview) {
        stopBox(en ? "Can not connect the data connection,rerun" : "無法連接資料通道,請重新執行", en);
        return false;
    }
    Match m = Match::Exact;
    QString sought = value;
    if (single_) {
        if (settings::on(settings::named::keyLookupsByQuery)) {
            m = Match::Prefix;
        } else {
            m = Match::Seek;
            sought = value.trimmed();
        }
    } else if (static_cast<FGetKey*>(opt_)->pquickseek) {
        m = Match::Seek;
    }
    std::optional<long long> rec;
    try {
        rec = find(*f, m, sought);
    } catch (const std::exception& e) {
        stopBox(QString::fromStdString(e.what()), en);
        return false;
    }
    if (single_) f->setProperty("pshowfind", rec ? *rec : 0LL);
    if (rec) {
        if (o.pmainkey && adding) return refuse("此編號已存在檔內", "This number already exists within the file");
        return true;
    }
    if (o.pmainkey && adding) return true;
    if (o.exitcond ? o.exitcond() : constantTrue(o.pexitcond)) return true;
    return refuse("此資料不在檔內", "Numbers are not file");
}

}  // namespace hd::ui
