#include "core/counters.h"

#include <cctype>
#include <cstdio>

#include "core/globals.h"
#include "core/tables.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

long long digitsOf(const std::string& stored, int from, int count) {
    std::string s(cp950::trim(cp950::substr(stored, from, count)));
    if (s.empty()) return 0;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    return std::stoll(s);
}

std::string zeroPad(long long n, int width) {
    std::string s = std::to_string(n);
    return s.size() >= static_cast<size_t>(width) ? s : std::string(static_cast<size_t>(width) - s.size(), '0') + s;
}

Counted none(Outcome said = {}) {
    return {{}, std::move(said)};
}

// A counter table without the field it names, or (`counter` false) the document table a short code
// is checked in.
Counted noSuchField(const std::string& table, const std::string& field, bool counter = true) {
    return none(Outcome::warning((counter ? "計數檔 " : "資料表 ") + table + " 無欄位 " + field));
}

Counted numbered(std::string number) {
    return {std::move(number), {}};
}

// What opening a table has to say is kept for the caller. A table another station holds on its own
// is not waited for: the caller may hold its write lock, and a question up now would hold every
// station with it. The counter gives no number and says who holds the table.
struct Kept {
    Outcome said;
    Tell tell() {
        return [this](const Outcome& o) {
            if (!said) said = o.kind == Outcome::Kind::RetryCancel ? Outcome::warning(o.message, o.field) : o;
            return 0;
        };
    }
};

// A counter call works in a data session of its own, so the caller's selection stays as it was.
struct CounterTable {
    db::DataSession s{*globals().data};
    Kept kept;
    db::Cursor* c = nullptr;
    explicit CounterTable(const std::string& table) { c = openfile(s, table, kept.tell()); }
    db::Cursor* open(const std::string& table) { return openfile(s, table, kept.tell()); }
};

// A one-row counter table gets its row at the first call. Two stations may find it empty at once:
// the one that gets the lock second finds the other's row and adds none.
bool ensureRow(db::Cursor& c) {
    c.goTop();
    if (!c.eof()) return true;
    HeldLock lock(*globals().data);
    if (!lock.lockfdb()) return false;
    c.requery();
    c.goTop();
    if (c.eof()) c.appendBlank();
    lock.unlockdb();
    c.requery();
    c.goTop();
    return true;
}

// One-row counters: `from`/`count` are the digit positions of the stored value.
// `many` numbers are taken at once by type '1' (the first is given, the last stored).
Counted oneRow(const std::string& table, const std::string& field, const std::string& head, char type,
               const std::string& previous, int from, int count, long long many = 1) {
    Globals& g = globals();
    CounterTable t(table);
    if (!t.c) return none(t.kept.said);
    db::Cursor& c = *t.c;
    if (c.fieldIndex(field) < 0) return noSuchField(table, field);
    const long long limit = count == 5 ? 99999LL : 9999999LL;
    if (!ensureRow(c)) return none();
    if (type == '0') {
        long long d = digitsOf(c.str(field), from, count);
        if (d >= limit) return none(counterFull(field, limit));
        return numbered(head + zeroPad(d + 1, count));
    }
    HeldLock lock(*g.data);
    if (!lock.lockfdb()) return none();
    c.requery();
    long long d = digitsOf(c.str(field), from, count);
    std::string result;
    if (type == '1') {
        if (d + many > limit) {
            lock.unlockdb();
            return none(counterFull(field, limit));
        }
        result = head + zeroPad(d + 1, count);
        c.replace(field, db::Value(head + zeroPad(d + many, count)));
    } else {
        // Give back: only the last number issued steps the counter back.
        if (std::string(cp950::rtrim(previous)) == head + zeroPad(d, count) && d > 0) {
            result = head + zeroPad(d - 1, count);
            c.replace(field, db::Value(result));
        } else {
            result = head + zeroPad(d + 1, count);
        }
    }
    lock.unlockdb();
    return numbered(std::move(result));
}

}  // namespace

Counted getbotno(const std::string& table, const std::string& field, const std::string& head, char type,
                 const std::string& previous) {
    return oneRow(table, field, head, type, previous, 2, 5);
}

Counted getbotnoRun(const std::string& table, const std::string& field, const std::string& head,
                    long long many) {
    if (many <= 0) return none();
    return oneRow(table, field, head, '1', {}, 2, 5, many);
}

Counted getbotno2(const std::string& table, const std::string& field, const std::string& head, char type,
                  const std::string& previous) {
    return oneRow(table, field, head, type, previous, 2, 5);
}

Counted getbotnom(const std::string& table, const std::string& field, const std::string& head, char type,
                  const std::string& previous) {
    return oneRow(table, field, head, type, previous, 3, 7);
}

Counted getbotnom2(const std::string& table, const std::string& field, const std::string& head, char type,
                   const std::string&, const std::string& docTable, const std::string& docField) {
    Globals& g = globals();
    CounterTable t(table);
    if (!t.c) return none(t.kept.said);
    db::Cursor& c = *t.c;
    if (c.fieldIndex(field) < 0) return noSuchField(table, field);
    if (!ensureRow(c)) return none();
    const bool take = type == '1';
    HeldLock lock(*g.data);
    if (take) {
        if (!lock.lockfdb()) return none();
        c.requery();
    }
    db::Cursor* doc = t.open(docTable);
    if (!doc) return none(t.kept.said);
    if (doc->fieldIndex(docField) < 0) return noSuchField(docTable, docField, false);
    long long n = (digitsOf(c.str(field), 3, 7) + 1) % 10000000LL;
    std::string candidate;
    for (long long k = 0;; ++k) {
        n = (n + k) % 10000000LL;
        candidate = head + zeroPad(n, 7);
        if (!doc->locateEqual({{docField, db::Value(candidate)}})) break;
        if (k > 10000000LL) break;  // every number in use: cannot happen with a real table
    }
    if (take) {
        c.replace(field, db::Value(candidate));
        lock.unlockdb();
    }
    return numbered(std::move(candidate));
}

Counted getbotn(const std::string& table, const std::string& field, const std::string& head, char type,
                const std::string& previous, const std::string& period, int digits, char) {
    Globals& g = globals();
    CounterTable t(table);
    if (!t.c) return none(t.kept.said);
    db::Cursor& c = *t.c;
    if (c.fieldIndex(field) < 0) return noSuchField(table, field);
    HeldLock lock(*g.data);
    if (type != '0') {
        if (!lock.lockfdb()) return none();
        c.requery();
    }
    const std::string per(cp950::rtrim(period));
    std::string best;
    long long bestRec = 0;
    c.scan([&](db::Cursor& r) {
        std::string v(cp950::rtrim(r.str(field)));
        if (v.compare(0, per.size(), per) == 0 && v.size() >= per.size() && v > best) {
            best = v;
            bestRec = r.recno();
        }
        return true;
    });
    const std::string base = best.empty() ? per + std::string(static_cast<size_t>(digits), '0') : best;
    long long serial = digitsOf(base, static_cast<int>(per.size()) + 1, digits);
    long long limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    if (serial + 1 >= limit && type != '2') {
        if (type != '0') lock.unlockdb();
        return none(counterFull(field, limit - 1));
    }
    const std::string next = per + zeroPad(serial + 1, digits);
    if (type == '0') return numbered(head + next);
    std::string result = head + next;
    if (type == '1') {
        if (bestRec) c.goRecord(bestRec);
        else c.appendBlank();  // the first take of a period makes its row
        c.replace(field, db::Value(next));
    } else {
        std::string given(cp950::rtrim(previous));
        if (given.compare(0, head.size(), head) == 0) given = given.substr(head.size());
        if (bestRec && given == base && serial > 0) {
            std::string back = per + zeroPad(serial - 1, digits);
            c.goRecord(bestRec);
            c.replace(field, db::Value(back));
            result = head + back;
        }
    }
    lock.unlockdb();
    return numbered(std::move(result));
}

Outcome counterFull(const std::string& field, long long limit) {
    return Outcome::warning("單據編號(" + field + ")已達上限" + std::to_string(limit) +
                            ",無法再取號,請調整編號設定");
}

std::string periodPrefix(const Date& d, char mode, bool rocYears) {
    int y = rocYears ? d.year() - 1911 : d.year();
    char buf[16];
    if (mode == '2') std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, d.month(), d.day());
    else std::snprintf(buf, sizeof buf, "%02d%02d", y % 100, d.month());
    return buf;
}

}  // namespace hd::core
