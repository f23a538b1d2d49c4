/*
 * Reads a text layout line by line into a Layout, or into a list of errors with line numbers. Each
 * line is blank, a comment, a section header, a setting or an item; a header chooses the target
 * that the following lines write to, kept as a section state and pointers into the layout being
 * built. Checks that need the whole text, such as references to groups and the fit on the page,
 * wait for the last line. A single error means that no layout is returned.
 */
#include "platform/report/layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <functional>
#include <map>

#include "platform/report/codes.h"

namespace hd::report {

namespace {

// Later errors are dropped silently. The list is not empty then, so the layout is still refused,
// but problems found by finish() do not show when the lines alone gave 50.
constexpr int kMaxErrors = 50;
constexpr double kSlack = 0.01;  // mm: rounding in hand-written numbers

struct Paper {
    const char* name;
    double w, h;
};
// Millimetres, width before height, upright. The names are matched without regard to case and also
// listed in the error for an unknown paper, so a new row needs no other change here.
const Paper kPapers[] = {
    {"A3", 297, 420},    {"A4", 210, 297},    {"A5", 148, 210},       {"A6", 105, 148},
    {"B4", 250, 353},    {"B5", 176, 250},    {"JB4", 257, 364},      {"JB5", 182, 257},
    {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}, {"Executive", 184.15, 266.7},
};

// Unicode letters count, so a group or total may have a Chinese name, for instance.
bool isIdentStart(QChar c) { return c.isLetter() || c == '_' || c == '$'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

bool isIdentifier(const QString& s) {
    if (s.isEmpty() || !isIdentStart(s[0])) return false;
    for (QChar c : s)
        if (!isIdentChar(c)) return false;
    return true;
}

// One `key=value`, flag or quoted text of an item line.
struct Token {
    QString key;    // empty for a lone quoted text or a flag
    QString value;  // the flag's name for a flag
    bool quoted = false;
    bool flag = false;
};

// Good for one run(): its end moves out the errors and, if there are none, the layout, and nothing
// resets section_, seen_ or the pending bands.
class Parser {
public:
    explicit Parser(QString fileName) { layout_.fileName = std::move(fileName); }

    ParseResult run(const QString& text);

private:
    // None also stands after a refused section header: the lines below it then report errors
    // instead of landing in the section before.
    enum class Section { None, Report, Labels, Group, Total, Band };

    void error(int line, const QString& msg) {
        if (errors_.size() < kMaxErrors) errors_.push_back({line, msg});
    }

    void parseLine(int ln, const QString& raw);
    void openSection(int ln, const QString& body);
    // A section line's words: the kind (lower case) and its name, if any.
    struct SectionHead {
        // body is the text between the brackets as written, for messages; arg keeps its case,
        // since it can become the name of a group or total.
        int ln;
        QString body, kind, arg;
    };
    // key is what must be unique: "report" for a plain section, "group x" or "header x" for a
    // named one, so the header and footer of one group do not collide.
    bool sectionOnce(const SectionHead& h, const QString& key);
    bool sectionNeedsName(const SectionHead& h, const QString& what);
    bool sectionNoName(const SectionHead& h);
    void openBand(const SectionHead& h, Band& b, BandKind k);
    template <class Named>
    bool nameFree(const SectionHead& h, const std::vector<Named>& others, const char* what);
    void openGroup(const SectionHead& h);
    void openTotal(const SectionHead& h);
    void openGroupBand(const SectionHead& h);
    void setting(int ln, const QString& key, const QString& value);
    void reportSetting(int ln, const QString& key, const QString& value);
    void labelSetting(int ln, const QString& key, const QString& value);
    void groupSetting(int ln, const QString& key, const QString& value);
    void totalSetting(int ln, const QString& key, const QString& value);
    void bandSetting(int ln, const QString& key, const QString& value);
    void item(int ln, const QString& kind, const std::vector<Token>& tokens);
    // The keys and flags an item kind takes.
    struct ItemKeys {
        QSet<QString> keys, flags;
    };
    // An item line as it is read: the item so far and what its tokens gave.
    struct ItemLine {
        int ln;
        QString kind;
        Item it;
        ItemKeys allowed;
        // Keys seen so far, to refuse a repeat and to tell a missing w or h from one given as 0.
        QSet<QString> given;
        // Tells a text given as "" from one not given at all. A lone quoted text sets it, and so
        // do text= and value=.
        bool haveText = false;
    };
    static ItemKeys itemKeys(ItemKind kind);
    void itemToken(ItemLine& l, const Token& t);
    void itemFlag(ItemLine& l, const QString& flag);
    bool itemPlacement(ItemLine& l, const QString& what, const QString& key, const QString& v);
    bool itemContents(ItemLine& l, const QString& what, const QString& key, const QString& v);
    void itemCoding(ItemLine& l, const QString& what, const QString& key, const QString& v);
    void checkItem(const ItemLine& l);
    void finish();
    void checkBand(const Band& b, const QString& name);

    bool tokenize(int ln, const QString& s, int from, std::vector<Token>& out);
    std::optional<double> number(int ln, const QString& what, const QString& v, double min = 0);
    std::optional<int> whole(int ln, const QString& what, const QString& v, int min);
    std::optional<bool> yesNo(int ln, const QString& what, const QString& v);

    // Null means there is no such group. The pointer is good only until another group is added, as
    // the vector may move its elements.
    Group* group(const QString& name) {
        for (auto& g : layout_.groups)
            if (g.name.compare(name, Qt::CaseInsensitive) == 0) return &g;
        return nullptr;
    }

    Layout layout_;
    std::vector<LayoutError> errors_;
    Section section_ = Section::None;
    // At most one of band_, group_ and total_ is set, and each is used only while section_ names
    // its kind. band_ points into layout_ or into pendingBands_, which does not grow while the
    // band's section is open.
    Band* band_ = nullptr;
    QString bandName_;
    Group* group_ = nullptr;
    Total* total_ = nullptr;
    // Group headers and footers may come before their group's section: kept here until the end.
    struct Pending {
        QString group;
        bool header;
        Band band;
    };
    std::vector<Pending> pendingBands_;
    bool pendingBand_ = false;
    std::map<QString, int> seen_;  // section name -> line, to refuse repeats
};

// One pass from left to right, in which a backslash takes the character after it along. So C:\new
// becomes C:, a line break and ew, while C:\\new gives C:\new. Before any character but n and t
// the backslash just disappears; one at the very end of the text stays.
QString unescape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            QChar n = s[++i];
            if (n == 'n')
                out += '\n';
            else if (n == 't')
                out += '\t';
            else
                out += n;
        } else {
            out += c;
        }
    }
    return out;
}

// Reads a quoted text starting at s[i] == '"'; leaves i after the closing quote.
std::optional<QString> readQuoted(const QString& s, qsizetype& i) {
    // raw keeps the backslashes, so that an escaped quote does not end the text; unescape() then
    // resolves them in one go. If the closing quote is missing, the result is nullopt and i stands
    // at the end of s.
    QString raw;
    ++i;
    while (i < s.size()) {
        QChar c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            raw += c;
            raw += s[i + 1];
            i += 2;
            continue;
        }
        if (c == '"') {
            ++i;
            return unescape(raw);
        }
        raw += c;
        ++i;
    }
    return std::nullopt;
}

// from is the position after the item kind. Each turn reads one token: a quoted text, a key=value
// or a flag. No space may stand before '=' here: in x = 5 the x is taken as a flag, and the '='
// then fails for want of a name. On false, out may hold the tokens before the error, and the
// caller drops the line.
bool Parser::tokenize(int ln, const QString& s, int from, std::vector<Token>& out) {
    qsizetype i = from;
    while (true) {
        while (i < s.size() && s[i].isSpace()) ++i;
        if (i >= s.size()) return true;
        Token t;
        if (s[i] == '"') {
            auto q = readQuoted(s, i);
            if (!q) {
                error(ln, "the quoted text is not closed (a \" is missing)");
                return false;
            }
            t.value = *q;
            t.quoted = true;
        } else {
            qsizetype st = i;
            while (i < s.size() && !s[i].isSpace() && s[i] != '=' && s[i] != '"') ++i;
            QString word = s.mid(st, i - st);
            if (i < s.size() && s[i] == '=') {
                ++i;
                t.key = word.toLower();
                if (t.key.isEmpty()) {
                    error(ln, "'=' without a name before it");
                    return false;
                }
                if (i < s.size() && s[i] == '"') {
                    auto q = readQuoted(s, i);
                    if (!q) {
                        error(ln, QString("the quoted value of '%1' is not closed (a \" is missing)").arg(t.key));
                        return false;
                    }
                    t.value = *q;
                    t.quoted = true;
                } else {
                    // A bare value runs to the next space and may itself hold '=' or quotes:
                    // value=a=="x" gives the key value and the text a=="x". A value with spaces
                    // has to be quoted.
                    qsizetype vs = i;
                    while (i < s.size() && !s[i].isSpace()) ++i;
                    t.value = s.mid(vs, i - vs);
                }
            } else if (i < s.size() && s[i] == '"') {
                error(ln, QString("a quote right after '%1': write %1=\"…\"").arg(word));
                return false;
            } else {
                t.flag = true;
                t.value = word.toLower();
            }
        }
        out.push_back(std::move(t));
    }
}

std::optional<double> Parser::number(int ln, const QString& what, const QString& v, double min) {
    bool ok = false;
    double d = v.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) {
        error(ln, QString("%1: '%2' is not a number").arg(what, v));
        return std::nullopt;
    }
    if (d < min) {
        error(ln, QString("%1: %2 is below %3").arg(what, v).arg(min));
        return std::nullopt;
    }
    if (d > 10000) {
        error(ln, QString("%1: %2 is too large").arg(what, v));
        return std::nullopt;
    }
    return d;
}

// Works as number() does, with an upper bound of 1000; toInt() refuses 2.0 as well as 2.5.
std::optional<int> Parser::whole(int ln, const QString& what, const QString& v, int min) {
    bool ok = false;
    int n = v.trimmed().toInt(&ok);
    if (!ok) {
        error(ln, QString("%1: '%2' is not a whole number").arg(what, v));
        return std::nullopt;
    }
    if (n < min || n > 1000) {
        error(ln, QString("%1: %2 is out of range (%3 to 1000)").arg(what, v).arg(min));
        return std::nullopt;
    }
    return n;
}

// Takes several spellings in any case. For anything else nothing is chosen, so that a typing error
// does not silently count as no.
std::optional<bool> Parser::yesNo(int ln, const QString& what, const QString& v) {
    const QString s = v.trimmed().toLower();
    if (s == "yes" || s == "true" || s == "on" || s == "1") return true;
    if (s == "no" || s == "false" || s == "off" || s == "0") return false;
    error(ln, QString("%1: '%2' is neither yes nor no").arg(what, v));
    return std::nullopt;
}

void Parser::parseLine(int ln, const QString& raw) {
    const QString line = raw.trimmed();
    // A '#' or ';' starts a comment only at the head of a line; further on it belongs to the
    // contents, as in color=#ff0000.
    if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) return;
    if (line.startsWith('[')) {
        if (!line.endsWith(']')) {
            error(ln, "a section line must end with ']'");
            // The section before must not go on, or it would take the lines meant for the damaged
            // header.
            section_ = Section::None;
            band_ = nullptr;
            return;
        }
        openSection(ln, line.mid(1, line.size() - 2).trimmed());
        return;
    }
    // The first word, then '=' for a setting, anything else for an item.
    qsizetype i = 0;
    while (i < line.size() && !line[i].isSpace() && line[i] != '=' && line[i] != '"') ++i;
    const QString word = line.left(i);
    // Spaces before '=' are skipped here, so height = 20 and height=20 are both settings. In text
    // x=5 the character after the first word is x, which makes the line an item.
    qsizetype j = i;
    while (j < line.size() && line[j].isSpace()) ++j;
    if (j < line.size() && line[j] == '=') {
        if (word.isEmpty()) {
            error(ln, "'=' without a name before it");
            return;
        }
        QString value = line.mid(j + 1).trimmed();
        if (value.startsWith('"')) {
            // k ends up after the closing quote, so whatever is left beyond it can be refused:
            // title = "A" B is an error. Without a quote in front, the whole rest of the line is
            // the value.
            qsizetype k = 0;
            auto q = readQuoted(value, k);
            if (!q) {
                error(ln, QString("the quoted value of '%1' is not closed (a \" is missing)").arg(word));
                return;
            }
            if (!value.mid(k).trimmed().isEmpty()) {
                error(ln, QString("text after the quoted value of '%1'").arg(word));
                return;
            }
            value = *q;
        }
        setting(ln, word.toLower(), value);
        return;
    }
    if (word.isEmpty()) {
        error(ln, "a line must start with a setting name or an item kind");
        return;
    }
    if (section_ != Section::Band) {
        if (section_ == Section::None)
            error(ln, QString("'%1' before any section: start with [report] or a band such as [detail]").arg(word));
        else
            error(ln, QString("'%1': items belong in a band section ([title], [pageheader], [header <group>], "
                              "[detail], [footer <group>], [pagefooter], [summary]); settings are written "
                              "name = value")
                          .arg(word));
        return;
    }
    std::vector<Token> tokens;
    // Starts right after the kind, so text"Hello" works without a space. If one token is broken,
    // the whole item is left out.
    if (!tokenize(ln, line, static_cast<int>(i), tokens)) return;
    item(ln, word.toLower(), tokens);
}

void Parser::openSection(int ln, const QString& body) {
    // Cleared before anything is checked: each error return below then leaves no section open and
    // no pointer to an older one.
    section_ = Section::None;
    band_ = nullptr;
    group_ = nullptr;
    total_ = nullptr;
    const QStringList words = body.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        error(ln, "an empty section name");
        return;
    }
    // The kind is compared in lower case, so [PageHeader] works; the name keeps its spelling.
    const SectionHead head{ln, body, words[0].toLower(), words.size() > 1 ? words[1] : QString()};
    if (words.size() > 2) {
        error(ln, QString("section [%1]: too many words").arg(body));
        return;
    }
    const QString& kind = head.kind;
    if (kind == "report") {
        // The name is checked first, so a wrong [report x] does not use up the one [report]
        // allowed.
        if (sectionNoName(head) && sectionOnce(head, kind)) section_ = Section::Report;
    } else if (kind == "labels") {
        if (sectionNoName(head) && sectionOnce(head, kind)) {
            section_ = Section::Labels;
            // This switch changes the checks at the end: the detail band is measured as one label,
            // and title, summary and groups are refused.
            layout_.labels.on = true;
        }
    } else if (kind == "group") {
        openGroup(head);
    } else if (kind == "total") {
        openTotal(head);
    } else if (kind == "title") {
        openBand(head, layout_.titleBand, BandKind::Title);
    } else if (kind == "pageheader") {
        openBand(head, layout_.pageHeader, BandKind::PageHeader);
    } else if (kind == "detail") {
        openBand(head, layout_.detail, BandKind::Detail);
    } else if (kind == "pagefooter") {
        openBand(head, layout_.pageFooter, BandKind::PageFooter);
    } else if (kind == "summary") {
        openBand(head, layout_.summary, BandKind::Summary);
    } else if (kind == "header" || kind == "footer") {
        openGroupBand(head);
    } else {
        error(ln, QString("unknown section [%1]; sections are [report], [labels], [group <name>], [total <name>], "
                          "[title], [pageheader], [header <group>], [detail], [footer <group>], [pagefooter], "
                          "[summary]")
                      .arg(body));
    }
}

bool Parser::sectionOnce(const SectionHead& h, const QString& key) {
    // Lower case makes [group Area] and [group area] the same section. The first line is kept for
    // the message, and finish() reads the one of [labels] for its own errors.
    auto it = seen_.find(key.toLower());
    if (it != seen_.end()) {
        error(h.ln, QString("section [%1] was already given on line %2").arg(h.body).arg(it->second));
        return false;
    }
    seen_[key.toLower()] = h.ln;
    return true;
}

bool Parser::sectionNeedsName(const SectionHead& h, const QString& what) {
    if (h.arg.isEmpty()) {
        error(h.ln, QString("section [%1] needs a name: [%1 <name>]").arg(what));
        return false;
    }
    if (!isIdentifier(h.arg)) {
        error(h.ln, QString("'%1' is not a valid name (letters, digits and '_', not starting with a digit)")
                        .arg(h.arg));
        return false;
    }
    return true;
}

bool Parser::sectionNoName(const SectionHead& h) {
    if (!h.arg.isEmpty()) {
        error(h.ln, QString("section [%1] takes no name").arg(h.kind));
        return false;
    }
    return true;
}

void Parser::openBand(const SectionHead& h, Band& b, BandKind k) {
    if (!sectionNoName(h) || !sectionOnce(h, h.kind)) return;
    // The bands without a name live directly in layout_, so the pointer to them stays valid.
    // present tells a band that was written, even one without items, from one that was not.
    b.kind = k;
    b.line = h.ln;
    b.present = true;
    band_ = &b;
    bandName_ = h.kind;
    section_ = Section::Band;
}

// A group and a total may not share a name.
template <class Named>
bool Parser::nameFree(const SectionHead& h, const std::vector<Named>& others, const char* what) {
    // Repeats within one kind are caught by sectionOnce(), so only the other kind's list is passed
    // in.
    for (const auto& o : others)
        if (o.name.compare(h.arg, Qt::CaseInsensitive) == 0) {
            error(h.ln, QString("'%1' is already the name of a %2").arg(h.arg, QString::fromLatin1(what)));
            return false;
        }
    return true;
}

void Parser::openGroup(const SectionHead& h) {
    if (!sectionNeedsName(h, "group") || !sectionOnce(h, "group " + h.arg)) return;
    if (!nameFree(h, layout_.totals, "total")) return;
    Group g;
    g.name = h.arg;
    g.line = h.ln;
    layout_.groups.push_back(g);
    // Groups are kept in a vector: point at the element only after the push.
    group_ = &layout_.groups.back();
    section_ = Section::Group;
}

void Parser::openTotal(const SectionHead& h) {
    if (!sectionNeedsName(h, "total") || !sectionOnce(h, "total " + h.arg)) return;
    if (!nameFree(h, layout_.groups, "group")) return;
    Total t;
    t.name = h.arg;
    t.line = h.ln;
    layout_.totals.push_back(t);
    total_ = &layout_.totals.back();
    section_ = Section::Total;
}

// [header <group>] and [footer <group>]: kept aside until the group is known.
void Parser::openGroupBand(const SectionHead& h) {
    if (!sectionNeedsName(h, h.kind) || !sectionOnce(h, h.kind + " " + h.arg)) return;
    Pending p;
    p.group = h.arg;
    p.header = h.kind == "header";
    p.band.kind = p.header ? BandKind::GroupHeader : BandKind::GroupFooter;
    p.band.line = h.ln;
    p.band.present = true;
    pendingBands_.push_back(std::move(p));
    // Taken after the push, since p has been moved from and the vector may relocate. A later group
    // band can move this element again, but by then openSection() has reset band_.
    band_ = &pendingBands_.back().band;
    bandName_ = h.kind + " " + h.arg;
    section_ = Section::Band;
}

// section_ guarantees that the pointer used by the chosen method is set: group_, total_ and band_
// are assigned together with their section.
void Parser::setting(int ln, const QString& key, const QString& value) {
    switch (section_) {
        case Section::None:
            error(ln, QString("setting '%1' before any section: start with [report]").arg(key));
            return;
        case Section::Report: reportSetting(ln, key, value); return;
        case Section::Labels: labelSetting(ln, key, value); return;
        case Section::Group: groupSetting(ln, key, value); return;
        case Section::Total: totalSetting(ln, key, value); return;
        case Section::Band: bandSetting(ln, key, value); return;
    }
}

void Parser::reportSetting(int ln, const QString& key, const QString& value) {
    auto& page = layout_.page;
    if (key == "title") {
        layout_.title = value;
    } else if (key == "paper") {
        // 80x200 gives 80 wide and 200 high. The pattern is loose about dots: 8.5.1x20 matches
        // too, and number() then refuses 8.5.1.
        static const QRegularExpression custom("^\\s*([0-9.]+)\\s*[xX×]\\s*([0-9.]+)\\s*$");
        auto m = custom.match(value);
        if (m.hasMatch()) {
            auto w = number(ln, "paper width", m.captured(1), 10);
            auto h = number(ln, "paper height", m.captured(2), 10);
            // Both sides must be good before either field changes, so name and size stay in step.
            if (w && h) {
                page.paper = value.trimmed();
                page.portraitMm = QSizeF(*w, *h);
            }
        } else if (auto sz = paperSize(value.trimmed())) {
            page.paper = value.trimmed();
            page.portraitMm = *sz;
        } else {
            QStringList names;
            for (const auto& p : kPapers) names << p.name;
            error(ln, QString("paper '%1' is not known: use %2, or width x height in mm such as 80x200")
                          .arg(value, names.join(", ")));
        }
    } else if (key == "orientation") {
        const QString v = value.trimmed().toLower();
        if (v == "portrait")
            page.landscape = false;
        else if (v == "landscape")
            page.landscape = true;
        else
            error(ln, QString("orientation '%1': use portrait or landscape").arg(value));
    } else if (key == "margins") {
        // Spaces and commas both separate, so 10,15 10 20 gives left 10, top 15, right 10 and
        // bottom 20. One number serves all sides. The page changes only after every part has been
        // read, so one bad number leaves the old margins whole.
        const QStringList parts = value.split(QRegularExpression("[\\s,]+"), Qt::SkipEmptyParts);
        if (parts.size() != 1 && parts.size() != 4) {
            error(ln, "margins: give one number for all sides, or four: left top right bottom");
            return;
        }
        std::vector<double> m;
        for (const auto& p : parts) {
            auto d = number(ln, "margins", p);
            if (!d) return;
            m.push_back(*d);
        }
        if (m.size() == 1) m = {m[0], m[0], m[0], m[0]};
        page.left = m[0];
        page.top = m[1];
        page.right = m[2];
        page.bottom = m[3];
    } else if (key == "font") {
        if (value.trimmed().isEmpty())
            error(ln, "font: give a font family such as Noto Sans CJK TC");
        else
            layout_.font.family = value.trimmed();
    } else if (key == "size") {
        if (auto d = number(ln, "size", value, 1)) layout_.font.size = *d;
    } else if (key == "copies") {
        if (auto n = whole(ln, key, value, 1)) page.copies = *n;
    } else if (key == "source") {
        if (auto n = whole(ln, key, value, 0)) page.source = *n;
    } else {
        error(
            ln,
            QString("'%1' is not a setting of [report] (title, paper, orientation, margins, copies, source, "
                    "font, size)")
                .arg(key));
    }
}

void Parser::labelSetting(int ln, const QString& key, const QString& value) {
    auto& l = layout_.labels;
    if (key == "across") {
        // Counts and sizes start at 1, while the gaps below may be 0, the default minimum of
        // number().
        if (auto n = whole(ln, key, value, 1)) l.across = *n;
    } else if (key == "down") {
        if (auto n = whole(ln, key, value, 1)) l.down = *n;
    } else if (key == "width") {
        if (auto d = number(ln, key, value, 1)) l.width = *d;
    } else if (key == "height") {
        if (auto d = number(ln, key, value, 1)) l.height = *d;
    } else if (key == "hgap") {
        if (auto d = number(ln, key, value)) l.hgap = *d;
    } else if (key == "vgap") {
        if (auto d = number(ln, key, value)) l.vgap = *d;
    } else if (key == "order") {
        const QString v = value.trimmed().toLower();
        if (v == "across")
            l.downFirst = false;
        else if (v == "down")
            l.downFirst = true;
        else
            error(ln, QString("order '%1': use across (rows first) or down (columns first)").arg(value));
    } else {
        error(ln, QString("'%1' is not a setting of [labels] (across, down, width, height, hgap, vgap, order)").arg(key));
    }
}

void Parser::groupSetting(int ln, const QString& key, const QString& value) {
    Group& g = *group_;
    if (key == "key") {
        // Stored as text without a look at its contents; finish() refuses an empty one, which also
        // catches a group with no key line.
        g.key = value.trimmed();
    } else if (key == "newpage") {
        if (auto b = yesNo(ln, key, value)) g.newPage = *b;
    } else if (key == "repeat") {
        if (auto b = yesNo(ln, key, value)) g.repeat = *b;
    } else {
        error(ln, QString("'%1' is not a setting of [group] (key, newpage, repeat)").arg(key));
    }
}

void Parser::totalSetting(int ln, const QString& key, const QString& value) {
    Total& t = *total_;
    if (key == "calc") {
        const QString v = value.trimmed().toLower();
        if (v == "sum")
            t.calc = TotalCalc::Sum;
        else if (v == "count")
            t.calc = TotalCalc::Count;
        else if (v == "min")
            t.calc = TotalCalc::Min;
        else if (v == "max")
            t.calc = TotalCalc::Max;
        else if (v == "avg")
            t.calc = TotalCalc::Avg;
        else
            error(ln, QString("calc '%1': use sum, count, min, max or avg").arg(value));
    } else if (key == "value") {
        t.value = value.trimmed();
    } else if (key == "when") {
        t.when = value.trimmed();
    } else if (key == "reset") {
        t.reset = value.trimmed();
        // An empty reset stands for the whole report. Other words are kept as written, since a
        // group named here may come later in the text; finish() checks them.
        if (t.reset.compare("report", Qt::CaseInsensitive) == 0) t.reset.clear();
    } else {
        error(ln, QString("'%1' is not a setting of [total] (calc, value, when, reset)").arg(key));
    }
}

void Parser::bandSetting(int ln, const QString& key, const QString& value) {
    if (key == "height") {
        // A height of 0 passes here and is refused by checkBand(), except for the detail band of a
        // label layout, which needs none.
        if (auto d = number(ln, "height", value)) band_->height = *d;
    } else if (key == "when") {
        band_->when = value.trimmed();
    } else {
        error(ln, QString("'%1' is not a setting of a band (height, when); items are written "
                          "kind x=… y=… w=… h=…")
                      .arg(key));
    }
}

void Parser::item(int ln, const QString& kind, const std::vector<Token>& tokens) {
    static const std::map<QString, ItemKind> kinds = {
        {"text", ItemKind::Text},   {"field", ItemKind::Field},   {"line", ItemKind::Line},
        {"box", ItemKind::Box},     {"image", ItemKind::Image},   {"qrcode", ItemKind::QrCode},
        {"barcode", ItemKind::Barcode},
    };
    auto k = kinds.find(kind);
    if (k == kinds.end()) {
        error(ln, QString("unknown item '%1'; items are text, field, line, box, image, qrcode, barcode").arg(kind));
        return;
    }
    ItemLine l{ln, kind, {}, itemKeys(k->second), {}, false};
    l.it.kind = k->second;
    l.it.line = ln;
    // A bad token does not stop the ones after it, so a line with three mistakes can show three
    // errors.
    for (const auto& t : tokens) itemToken(l, t);
    checkItem(l);
    // Added even after an error, so that finish() can still check its place in the band; run()
    // withholds the layout anyway.
    band_->items.push_back(std::move(l.it));
}

// Which keys and flags each kind takes, beyond the position and `when`.
Parser::ItemKeys Parser::itemKeys(ItemKind kind) {
    auto add = [](QSet<QString>& set, std::initializer_list<const char*> names) {
        for (const char* n : names) set.insert(QString::fromLatin1(n));
    };
    ItemKeys k;
    k.keys = {"x", "y", "w", "h", "when"};
    if (kind == ItemKind::Text || kind == ItemKind::Field || kind == ItemKind::Barcode) {
        add(k.keys, {"font", "size", "align", "valign", "color"});
        add(k.flags, {"bold", "italic", "underline"});
    }
    switch (kind) {
        case ItemKind::Text:
            add(k.keys, {"text"});
            add(k.flags, {"wrap", "border"});
            break;
        case ItemKind::Field:
            add(k.keys, {"value", "format", "caption", "sheet"});
            add(k.flags, {"wrap", "border", "blankzero"});
            break;
        case ItemKind::Line:
            add(k.keys, {"pen", "color"});
            break;
        case ItemKind::Box:
            add(k.keys, {"pen", "color", "fill"});
            break;
        case ItemKind::Image:
            add(k.keys, {"file", "value", "fit"});
            add(k.flags, {"border"});
            break;
        case ItemKind::QrCode:
            add(k.keys, {"value", "level", "codepage", "color", "align"});
            break;
        case ItemKind::Barcode:
            add(k.keys, {"value", "type"});
            // For a barcode, text is a flag, so text=… is refused there, while for a text item it
            // is the key for the contents.
            add(k.flags, {"text"});
            break;
    }
    return k;
}

void Parser::itemToken(ItemLine& l, const Token& t) {
    Item& it = l.it;
    if (t.flag) {
        itemFlag(l, t.value);
        return;
    }
    if (t.key.isEmpty()) {  // a lone quoted text: the text or the value
        if (l.haveText) {
            error(l.ln, QString("%1: more than one quoted text").arg(l.kind));
            return;
        }
        l.haveText = true;
        if (it.kind == ItemKind::Text)
            it.text = t.value;
        else if (it.kind == ItemKind::Field || it.kind == ItemKind::QrCode || it.kind == ItemKind::Barcode ||
                 it.kind == ItemKind::Image)
            it.value = t.value;
        else
            error(l.ln, QString("%1 takes no quoted text").arg(l.kind));
        return;
    }
    if (!l.allowed.keys.contains(t.key)) {
        QStringList known(l.allowed.keys.begin(), l.allowed.keys.end());
        known.sort();
        error(l.ln, QString("%1: '%2' is not a setting of this item (known: %3)")
                        .arg(l.kind, t.key, known.join(", ")));
        return;
    }
    if (l.given.contains(t.key)) {
        error(l.ln, QString("%1: '%2' is given twice").arg(l.kind, t.key));
        return;
    }
    // Recorded before the value is checked, so a w that cannot be read is not reported as missing
    // too.
    l.given.insert(t.key);
    const QString what = l.kind + " " + t.key;
    // Each method takes the keys it knows and leaves the rest to the next. itemCoding() is the
    // last and reports nothing for an unknown key, so a key added to itemKeys() without a branch
    // in one of the three would be accepted and have no effect.
    if (!itemPlacement(l, what, t.key, t.value) && !itemContents(l, what, t.key, t.value))
        itemCoding(l, what, t.key, t.value);
}

void Parser::itemFlag(ItemLine& l, const QString& flag) {
    if (!l.allowed.flags.contains(flag)) {
        // A key written without its value, as in field value, gets the hint to write value=….
        QString hint = l.allowed.keys.contains(flag) ? QString(" (write %1=…)").arg(flag) : QString();
        error(l.ln, QString("%1: '%2' is not a flag of this item%3").arg(l.kind, flag, hint));
        return;
    }
    Item& it = l.it;
    if (flag == "bold") it.font.bold = true;
    if (flag == "italic") it.font.italic = true;
    if (flag == "underline") it.font.underline = true;
    if (flag == "wrap") it.wrap = true;
    if (flag == "border") it.border = true;
    if (flag == "blankzero") it.blankZero = true;
    if (flag == "text") it.humanText = true;
}

// Where the item stands and how it looks; false for a key of another kind.
bool Parser::itemPlacement(ItemLine& l, const QString& what, const QString& key, const QString& v) {
    Item& it = l.it;
    const int ln = l.ln;
    if (key == "x" || key == "y" || key == "w" || key == "h") {
        // number() keeps its minimum of 0 here, so negative positions and sizes are refused.
        auto d = number(ln, what, v);
        if (d) (key == "x" ? it.x : key == "y" ? it.y : key == "w" ? it.w : it.h) = *d;
    } else if (key == "when") {
        it.when = v;
    } else if (key == "font") {
        it.font.family = v;
    } else if (key == "size") {
        if (auto d = number(ln, what, v, 1)) it.font.size = *d;
    } else if (key == "align") {
        const QString a = v.toLower();
        if (a == "left")
            it.align = HAlign::Left;
        else if (a == "center" || a == "centre")
            it.align = HAlign::Center;
        else if (a == "right")
            it.align = HAlign::Right;
        else
            error(ln, QString("%1: '%2': use left, center or right").arg(what, v));
    } else if (key == "valign") {
        const QString a = v.toLower();
        if (a == "top")
            it.valign = VAlign::Top;
        else if (a == "middle" || a == "center")
            it.valign = VAlign::Middle;
        else if (a == "bottom")
            it.valign = VAlign::Bottom;
        else
            error(ln, QString("%1: '%2': use top, middle or bottom").arg(what, v));
    } else if (key == "color" || key == "fill") {
        // One branch serves both keys; a name Qt does not know leaves the colour as it was.
        QColor c = QColor::fromString(v);
        if (!c.isValid())
            error(ln, QString("%1: '%2' is not a colour (#rrggbb or a name such as red)").arg(what, v));
        else
            (key == "color" ? it.color : it.fill) = c;
    } else if (key == "pen") {
        if (auto d = number(ln, what, v)) it.pen = *d;
    } else {
        return false;
    }
    return true;
}

// What the item shows; false for a key of another kind.
bool Parser::itemContents(ItemLine& l, const QString& what, const QString& key, const QString& v) {
    Item& it = l.it;
    if (key == "text") {
        it.text = v;
        l.haveText = true;
    } else if (key == "value") {
        it.value = v;
        l.haveText = true;
    } else if (key == "format") {
        it.format = v;
    } else if (key == "caption") {
        it.caption = v;
    } else if (key == "sheet") {
        if (auto b = yesNo(l.ln, what, v)) it.sheet = *b;
    } else if (key == "file") {
        it.file = v;
    } else {
        return false;
    }
    return true;
}

// How a picture is fitted and a code is drawn.
void Parser::itemCoding(ItemLine& l, const QString& what, const QString& key, const QString& v) {
    Item& it = l.it;
    const int ln = l.ln;
    if (key == "fit") {
        const QString a = v.toLower();
        if (a == "keep")
            it.keepAspect = true;
        else if (a == "stretch")
            it.keepAspect = false;
        else
            error(ln, QString("%1: '%2': use keep or stretch").arg(what, v));
    } else if (key == "level") {
        const QString a = v.toUpper();
        // contains() looks for a substring, so without the length test LM and an empty value would
        // pass.
        if (a.size() == 1 && QString("LMQH").contains(a))
            it.level = a[0].toLatin1();
        else
            error(ln, QString("%1: '%2': use L, M, Q or H").arg(what, v));
    } else if (key == "codepage") {
        const QString a = v.toLower();
        if (a == "big5" || a == "950" || a == "cp950")
            it.big5 = true;
        else if (a == "utf8" || a == "utf-8")
            it.big5 = false;
        else
            error(ln, QString("%1: '%2': use utf8 or big5").arg(what, v));
    } else if (key == "type") {
        if (!symbologyId(v))
            error(ln,
                  QString("%1: '%2' is not a barcode type (%3)").arg(what, v, symbologyNames().join(", ")));
        else
            it.symbology = v.toLower();
    }
}

// What each kind needs.
void Parser::checkItem(const ItemLine& l) {
    const Item& it = l.it;
    const int ln = l.ln;
    const QString& kind = l.kind;
    // A line may lack a width or a height, the other kinds must have both. The two messages keep a
    // missing size apart from a size of 0.
    const bool sized = it.kind != ItemKind::Line;
    if (sized && (!l.given.contains("w") || !l.given.contains("h")))
        error(ln, QString("%1 needs its size: w=… h=… (mm)").arg(kind));
    else if (sized && (it.w <= 0 || it.h <= 0))
        error(ln, QString("%1: w and h must be above 0").arg(kind));
    if (it.kind == ItemKind::Line && it.w == 0 && it.h == 0)
        error(ln, "line: give w=… for a horizontal line or h=… for a vertical one");
    // Asks whether a text was given, not whether it is empty: text="" is allowed, while field,
    // qrcode and barcode below need a value that is not blank.
    if (it.kind == ItemKind::Text && !l.haveText) error(ln, "text needs its text: text \"…\" or text=\"…\"");
    if ((it.kind == ItemKind::Field || it.kind == ItemKind::QrCode || it.kind == ItemKind::Barcode) &&
        it.value.trimmed().isEmpty())
        error(ln, QString("%1 needs value=… (a column, a named value or an expression)").arg(kind));
    // Equal means both empty or both filled; exactly one of the two must be there.
    if (it.kind == ItemKind::Image && it.file.isEmpty() == it.value.isEmpty())
        error(ln, "image needs either file=… (a picture file) or value=… (an expression giving the file)");
}

void Parser::checkBand(const Band& b, const QString& name) {
    if (!b.present) return;
    // The size to keep within comes from [labels], and the band's own height is not looked at.
    // With a label width of 70, x=5 w=65 ends at 70 and passes; w=65.02 ends at 70.02, beyond 70 +
    // 0.01, and is refused.
    if (b.kind == BandKind::Detail && layout_.labels.on) {
        for (const auto& it : b.items) {
            if (it.x + it.w > layout_.labels.width + kSlack || it.y + it.h > layout_.labels.height + kSlack)
                error(it.line, QString("the item reaches beyond the label (%1 x %2 mm)")
                                   .arg(layout_.labels.width)
                                   .arg(layout_.labels.height));
        }
        return;
    }
    if (b.height <= 0) {
        error(b.line, QString("band [%1] needs height = … (mm)").arg(name));
        return;
    }
    // x is measured against the width between the margins: a page 210 wide with margins of 10
    // leaves 190, so x=100 w=90 just fits while w=91 does not.
    const double pageW = layout_.page.sizeMm().width() - layout_.page.left - layout_.page.right;
    for (const auto& it : b.items) {
        if (it.y + it.h > b.height + kSlack)
            error(it.line, QString("the item reaches below its band: y + h = %1 mm, the band [%2] is %3 mm high")
                               .arg(it.y + it.h)
                               .arg(name)
                               .arg(b.height));
        if (it.x + it.w > pageW + kSlack)
            error(it.line, QString("the item reaches beyond the right margin: x + w = %1 mm, the page leaves %2 mm")
                               .arg(it.x + it.w)
                               .arg(pageW));
    }
}

void Parser::finish() {
    // Group bands to their groups.
    for (auto& p : pendingBands_) {
        // The lookup ignores case, so [header area] finds [group Area]. This loop must come before
        // the band checks below, which see the header and footer of a group only once they have
        // been moved into it.
        Group* g = group(p.group);
        if (!g) {
            error(p.band.line, QString("[%1 %2]: there is no [group %2]").arg(p.header ? "header" : "footer", p.group));
            continue;
        }
        (p.header ? g->header : g->footer) = std::move(p.band);
    }
    for (const auto& g : layout_.groups)
        if (g.key.isEmpty()) error(g.line, QString("[group %1] needs key = … (a column or an expression)").arg(g.name));
    for (const auto& t : layout_.totals) {
        if (t.calc != TotalCalc::Count && t.value.isEmpty())
            error(t.line, QString("[total %1] needs value = … (what it adds up)").arg(t.name));
        // Empty means the whole report and page is a word of its own, so what remains must name a
        // group. The groups are complete by now, wherever they stood in the text.
        if (!t.reset.isEmpty() && t.reset.compare("page", Qt::CaseInsensitive) != 0) {
            Group* g = group(t.reset);
            if (!g)
                error(t.line, QString("[total %1]: reset = %2, but there is no [group %2] (use report, page or a group)")
                                  .arg(t.name, t.reset));
        }
    }

    const auto& pg = layout_.page;
    const QSizeF size = pg.sizeMm();
    if (pg.left + pg.right >= size.width() - 1 || pg.top + pg.bottom >= size.height() - 1)
        error(0, QString("the margins leave no room on the %1 x %2 mm page").arg(size.width()).arg(size.height()));

    const auto& L = layout_.labels;
    if (L.on) {
        // seen_ holds "labels" here, since L.on is set only after sectionOnce() has stored its
        // line.
        if (L.width <= 0 || L.height <= 0) error(seen_["labels"], "[labels] needs width = … and height = … (mm)");
        if (layout_.titleBand.present || layout_.summary.present)
            error(seen_["labels"], "a label layout has no [title] or [summary]");
        if (!layout_.groups.empty()) error(seen_["labels"], "a label layout has no groups");
        // There is one gap fewer than labels. Three labels of 70 with hgap = 0 and no side margins
        // take 210 and fill a page 210 wide; with hgap = 2 they take 3 * 70 + 2 * 2 = 214 and are
        // refused.
        const double w = pg.left + L.across * L.width + (L.across - 1) * L.hgap + pg.right;
        if (w > size.width() + kSlack)
            error(seen_["labels"], QString("%1 labels across take %2 mm with the margins, the page is %3 mm wide")
                                       .arg(L.across)
                                       .arg(w)
                                       .arg(size.width()));
        const double h = pg.top + layout_.pageHeader.height + L.down * L.height + (L.down - 1) * L.vgap +
                         layout_.pageFooter.height + pg.bottom;
        // The height is reported only when the width is right, so a wrong sheet gives one of these
        // two messages at a time.
        if (w <= size.width() + kSlack && h > size.height() + kSlack)
            error(seen_["labels"], QString("%1 labels down take %2 mm with the margins and page bands, the page is %3 mm high")
                                       .arg(L.down)
                                       .arg(h)
                                       .arg(size.height()));
    }

    checkBand(layout_.titleBand, "title");
    checkBand(layout_.pageHeader, "pageheader");
    checkBand(layout_.detail, "detail");
    checkBand(layout_.pageFooter, "pagefooter");
    checkBand(layout_.summary, "summary");
    for (const auto& g : layout_.groups) {
        checkBand(g.header, "header " + g.name);
        checkBand(g.footer, "footer " + g.name);
    }

    // Every band must fit an empty page, or the report could never go on.
    const double body = layout_.bodyHeight();
    // With no room at all the bands would fail the test below as well, so one message is enough.
    if (body <= 0) {
        error(0, "the page header and footer leave no room on the page");
        return;
    }
    // The detail band of a label layout is exempt, as the labels down the page were added up
    // above. A band may fill the page exactly: a body of 242 takes a height of 242 but not 243.
    auto fits = [&](const Band& b, const QString& name, double extra) {
        if (b.present && !(b.kind == BandKind::Detail && L.on) && b.height + extra > body + kSlack)
            error(b.line, QString("band [%1] is %2 mm high, but a page leaves %3 mm between its header and footer")
                              .arg(name)
                              .arg(b.height + extra)
                              .arg(body));
    };
    fits(layout_.titleBand, "title", 0);
    fits(layout_.detail, "detail", 0);
    fits(layout_.summary, "summary", 0);
    for (const auto& g : layout_.groups) {
        fits(g.header, "header " + g.name, 0);
        fits(g.footer, "footer " + g.name, 0);
    }
}

ParseResult Parser::run(const QString& text) {
    QString t = text;
    // A byte order mark would stand before the '[' of the first line and keep it from being seen
    // as a section header.
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    const QStringList lines = t.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString l = lines[i];
        if (l.endsWith('\r')) l.chop(1);
        // Lines count from 1, which leaves 0 free for errors of the whole layout.
        parseLine(i + 1, l);
    }
    finish();
    ParseResult r;
    r.fileName = layout_.fileName;
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const LayoutError& a, const LayoutError& b) { return a.line < b.line; });
    r.errors = std::move(errors_);
    if (r.errors.empty()) r.layout = std::move(layout_);
    return r;
}

}  // namespace

// The height a page leaves between its header and footer. A page 297 high with margins of 10 and
// 10, a header of 20 and a footer of 15 leaves 297 - 20 - 20 - 15 = 242. The result can be 0 or
// negative, which finish() reports as an error.
double Layout::bodyHeight() const {
    const QSizeF s = page.sizeMm();
    return s.height() - page.top - page.bottom - (pageHeader.present ? pageHeader.height : 0) -
           (pageFooter.present ? pageFooter.height : 0);
}

QString ParseResult::errorText() const {
    QStringList out;
    const QString name = fileName.isEmpty() ? QString("layout") : QFileInfo(fileName).fileName();
    for (const auto& e : errors)
        out << (e.line > 0 ? QString("%1:%2: %3").arg(name).arg(e.line).arg(e.message)
                           : QString("%1: %2").arg(name, e.message));
    return out.join('\n');
}

ParseResult parseLayout(const QString& text, const QString& fileName) {
    Parser p(fileName);
    ParseResult r = p.run(text);
    // Set only when there is both a layout and a file name. A relative name is made absolute
    // against the current directory.
    if (r.layout && !fileName.isEmpty()) r.layout->folder = QFileInfo(fileName).absolutePath();
    return r;
}

ParseResult loadLayout(const QString& path) {
    QFile f(path);
    // A file that cannot be read gives the same kind of result as a failed parse, so callers need
    // just one way to show errors.
    if (!f.open(QIODevice::ReadOnly)) {
        ParseResult r;
        r.fileName = path;
        r.errors.push_back({0, QString("cannot read the layout: %1").arg(f.errorString())});
        return r;
    }
    const QByteArray bytes = f.readAll();
    // The limit is 4 MiB, or 4194304 bytes, and a file of exactly that size still passes.
    if (bytes.size() > 4 * 1024 * 1024) {
        ParseResult r;
        r.fileName = path;
        r.errors.push_back({0, "the file is too large for a layout"});
        return r;
    }
    return parseLayout(QString::fromUtf8(bytes), path);
}

QString findLayout(const QString& rptFolder, const QString& name) {
    QString file = name.trimmed();
    if (file.isEmpty()) return {};
    if (!file.endsWith(kLayoutSuffix, Qt::CaseInsensitive)) file += kLayoutSuffix;
    QDir dir(rptFolder);
    if (dir.exists(file)) return dir.filePath(file);
    // Reached when the exact spelling was not found: on a case-sensitive file system the stored
    // name may differ only in case, and the path returned then uses the spelling on disk.
    const auto entries = dir.entryList(QDir::Files);
    for (const auto& e : entries)
        if (e.compare(file, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return {};
}

// Knows only the sizes of the table; a custom size such as 80x200 is read by reportSetting()
// before it asks here.
std::optional<QSizeF> paperSize(const QString& name) {
    for (const auto& p : kPapers)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) return QSizeF(p.w, p.h);
    return std::nullopt;
}

}  // namespace hd::report
