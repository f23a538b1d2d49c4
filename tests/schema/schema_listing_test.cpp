// Compares the schema catalogue with tables.listing, a hand-kept record of every table (fields in
// stored order, index tags in creation order) and of every view (its properties, the conditions and
// order it runs with, and its stored SQL). Every difference is reported on its own, naming the
// table, field, tag or view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "schema/schema.h"

#ifndef HD_SCHEMA_LISTING
#error "HD_SCHEMA_LISTING must name the listing file"
#endif

namespace {

using hd::db::Dbc;
using hd::db::FieldType;

// width and decimals stay 0 for types I, D and M, which the listing writes without a size.
struct Field {
    std::string name;
    FieldType type = FieldType::C;
    int width = 0, decimals = 0;
};

// The listing's three tag words map onto the two flags: "tag" sets neither, "filtered" sets
// forNotDeleted, and "candidate" sets both.
struct Tag {
    std::string name, expression;
    bool candidate = false, forNotDeleted = false;
};

struct Table {
    Dbc dbc = Dbc::LQ;
    std::string name;
    std::vector<Field> fields;
    std::vector<Tag> tags;
};

// hasWhere and hasOrder tell a missing line from an empty one. Without the line the catalogue's
// conditions or order are not compared; with "-" they must be empty.
struct View {
    Dbc dbc = Dbc::LQ;
    std::string name, base, sql;
    bool sendUpdates = false, updatable = false;
    std::vector<std::string> keys;
    int propertyFields = -1;  // -1: every field carries the properties
    bool hasWhere = false, hasOrder = false;
    std::vector<std::string> where;  // "goodno >= ?thisformset.pkeyvalue", "gmark = 1", "never"
    std::vector<std::string> order;
};

// Parsing never stops at a bad line. Its message goes into errors, which TablesMatchListing turns
// into test failures.
struct Listing {
    std::vector<Table> tables;  // each database's tables in creation order
    std::vector<View> views;
    std::vector<std::string> errors;
};

// Serves both directions, code to text in dbText and text to code in readListing. The heading
// patterns there repeat these four codes, so a new database has to be added in both places.
const std::vector<std::pair<Dbc, std::string>> kDatabases = {
    {Dbc::LQ, "LQ"}, {Dbc::YF, "YF"}, {Dbc::HK, "HK"}, {Dbc::OI, "OI"}};

std::string dbText(Dbc d) {
    for (const auto& [dbc, text] : kDatabases)
        if (dbc == d) return text;
    // Reached for a value outside the table above, such as Dbc::Free.
    return "(free)";
}

// Carriage returns count as blanks, so a listing with CRLF line ends reads the same. Once a
// non-blank is found the second search cannot fail: "  ab " gives b = 2, last = 3 and a length of
// 2.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 may have.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Expressions compare without blanks and without regard to letter case.
std::string normalised(const std::string& s) {
    // Blanks go everywhere, even inside quoted text: "STR(pkno, 10, 0)" becomes "str(pkno,10,0)".
    std::string out;
    for (unsigned char c : s)
        if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
    return out;
}

// Pieces are trimmed and empty ones dropped, so "a; ;b;" gives a and b. The separator cuts
// wherever it stands, quoted or not.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);)
        if (!trim(part).empty()) parts.push_back(trim(part));
    return parts;
}

// A condition as the listing writes it, with single blanks: "goodno >= ?thisformset.pkeyvalue".
std::string normalisedCond(const std::string& c) {
    // Stream extraction skips any run of blanks, so one blank between words is all that remains.
    // ViewTotalsAndRules relies on this when it takes the field as the text before the first
    // blank.
    std::stringstream in(c);
    std::string out;
    for (std::string w; in >> w;) out += (out.empty() ? "" : " ") + w;
    return out;
}

// A parsed condition of the catalogue in the same form.
std::string condText(const hd::db::ViewCond& c) {
    using hd::db::ViewCond;
    // Returns before field or op is looked at, since such a condition is written as one word.
    if (c.rhs == ViewCond::Rhs::Never) return "never";
    // An operator absent from this map makes ops.at throw, which fails the running test instead of
    // printing a wrong condition.
    static const std::map<ViewCond::Op, std::string> ops = {
        {ViewCond::Op::Eq, "="}, {ViewCond::Op::Ne, "<>"}, {ViewCond::Op::Ge, ">="},
        {ViewCond::Op::Gt, ">"}, {ViewCond::Op::Le, "<="}, {ViewCond::Op::Lt, "<"}};
    std::string rhs;
    switch (c.rhs) {
        // A parameter gets its question mark here: field goodno, Ge and param
        // thisformset.pkeyvalue give "goodno >= ?thisformset.pkeyvalue". Numbers keep their text
        // as it stands, so 1 and 1.0 would compare as different.
        case ViewCond::Rhs::Param: rhs = "?" + c.param; break;
        case ViewCond::Rhs::Number: rhs = c.text; break;
        case ViewCond::Rhs::Text: rhs = "'" + c.text + "'"; break;
        case ViewCond::Rhs::Never: break;
    }
    return c.field + " " + ops.at(c.op) + " " + rhs;
}

// An empty list prints as "-", the listing's own sign for none, so a failure message never shows a
// blank side. Order counts: "a, b" and "b, a" are different results.
std::string joined(const std::vector<std::string>& items, const char* sep = ", ") {
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : sep) + i;
    return out.empty() ? "-" : out;
}

// Both sides are compared through this text, so width and decimals matter only where they are
// printed. A width reported for I, D or M plays no part in the comparison.
std::string typeText(FieldType t, int width, int decimals) {
    switch (t) {
        case FieldType::C:
            return "C(" + std::to_string(width) + ")";
        case FieldType::N:
            return "N(" + std::to_string(width) + "," + std::to_string(decimals) + ")";
        case FieldType::I:
            return "I";
        case FieldType::D:
            return "D";
        case FieldType::M:
            return "M";
    }
    return "?";
}

// The whole item must match, and f is left untouched when it does not. Groups 2 and 3 belong to C,
// 4 to 6 to N, and 7 holds the single letter of the types without a size.
bool parseField(const std::string& item, Field& f) {
    static const std::regex re(R"(([a-z_][a-z0-9_]*)\s+(?:(C)\((\d+)\)|(N)\((\d+)(?:,\s*(\d+))?\)|([IDM])))");
    std::smatch m;
    if (!std::regex_match(item, m, re)) return false;
    f.name = m[1];
    if (m[2].matched) {
        f.type = FieldType::C;
        f.width = std::stoi(m[3]);
    } else if (m[4].matched) {
        f.type = FieldType::N;
        f.width = std::stoi(m[5]);
        // Decimals may be left out: "N(8)" reads as N(8,0).
        f.decimals = m[6].matched ? std::stoi(m[6]) : 0;
    } else {
        f.type = m[7] == "I" ? FieldType::I : m[7] == "D" ? FieldType::D : FieldType::M;
    }
    return true;
}

// Works line by line with one piece of state, the block last opened. A line that starts in the
// first column opens a table or view, and a line that starts with a blank adds to the last element
// of the matching vector.
Listing readListing(const std::string& path) {
    Listing out;
    std::ifstream in(path);
    if (!in) {
        // An unreadable file gives empty lists and this one error, so the tests fail with the path
        // named instead of passing on nothing.
        out.errors.push_back("cannot open " + path);
        return out;
    }
    // The name is upper case only, so the lower-case word "view" cannot be taken for a table name
    // and a heading fits at most one of the two patterns.
    static const std::regex tableHead(R"((LQ|YF|HK|OI)\s+([A-Z0-9_]+))");
    static const std::regex viewHead(R"((LQ|YF|HK|OI)\s+view\s+([A-Z0-9_]+)\s+on\s+([A-Z0-9_]+))");
    // The name cannot contain "=", so the first one ends it and later ones stay in the expression.
    static const std::regex tagLine(R"((tag|candidate|filtered)\s+([a-z0-9_]+)\s*=\s*(.+))");
    // The propertyfields part is optional. "sendupdates yes; updatable yes; keys a, b;
    // propertyfields 5" gives the keys text "a, b" and the number 5.
    static const std::regex viewProps(
        R"(sendupdates\s+(yes|no);\s*updatable\s+(yes|no);\s*keys\s+([^;]+?)(?:;\s*propertyfields\s+(\d+))?)");
    // The heading patterns let through only the four known codes, so the Free fallback is not
    // reached from a heading.
    auto dbcOf = [](const std::string& code) {
        for (const auto& [dbc, text] : kDatabases)
            if (text == code) return dbc;
        return Dbc::Free;
    };
    enum { None, InTable, InView } block = None;
    std::string raw;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        const std::string line = trim(raw);
        // Skipped lines leave the block open, so a comment may stand among a table's fields. Past
        // this point raw holds at least one character, which makes raw[0] valid below.
        if (line.empty() || line[0] == '#') continue;
        auto error = [&](const std::string& what) {
            out.errors.push_back("tables.listing:" + std::to_string(lineNo) + ": " + what + ": " + line);
        };
        std::smatch m;
        // Only a blank counts as indentation. A line that begins with a tab is treated as a
        // heading.
        if (raw[0] != ' ') {
            if (std::regex_match(line, m, viewHead)) {
                // The values fill View in its declaration order, with -1 for propertyFields. A
                // member added to View in the middle has to be added here at the same place.
                out.views.push_back({dbcOf(m[1]), m[2], m[3], {}, false, false, {}, -1, false, false, {}, {}});
                block = InView;
            } else if (std::regex_match(line, m, tableHead)) {
                out.tables.push_back({dbcOf(m[1]), m[2], {}, {}});
                block = InTable;
            } else {
                error("not a table or view heading");
                // Closing the block keeps the lines under a bad heading from being added to the
                // previous table or view; each of them is reported instead.
                block = None;
            }
            continue;
        }
        if (block == InView) {
            View& v = out.views.back();
            // SQL is taken from the raw line, not the trimmed one, because it is later compared
            // exactly. The prefix is two blanks, "sql" and one blank, six characters; anything
            // after it is kept, leading blanks included, and only the end is trimmed.
            if (raw.rfind("  sql ", 0) == 0) {
                v.sql = raw.substr(6);
                while (!v.sql.empty() && (v.sql.back() == '\r' || v.sql.back() == ' ')) v.sql.pop_back();
            } else if (std::regex_match(line, m, viewProps)) {
                v.sendUpdates = m[1] == "yes";
                v.updatable = m[2] == "yes";
                // "-" stands for no keys and leaves the vector empty.
                if (trim(m[3]) != "-") v.keys = split(m[3], ',');
                // Without the propertyfields part the value stays at -1, meaning all fields.
                if (m[4].matched) v.propertyFields = std::stoi(m[4]);
            } else if (line.rfind("where ", 0) == 0 || line == "where") {
                // Set even for "where -" or a bare "where", so the comparison then demands that
                // the view has no conditions. For the bare word substr(5) starts exactly at the
                // end, which is allowed and gives an empty string.
                v.hasWhere = true;
                if (trim(line.substr(5)) != "-")
                    for (const std::string& c : split(line.substr(5), ';')) v.where.push_back(normalisedCond(c));
            } else if (line.rfind("order ", 0) == 0 || line == "order") {
                v.hasOrder = true;
                if (trim(line.substr(5)) != "-") v.order = split(line.substr(5), ',');
            } else {
                error("not a view property line");
            }
        } else if (block == InTable) {
            Table& t = out.tables.back();
            if (std::regex_match(line, m, tagLine)) {
                const bool candidate = m[1] == "candidate";
                // A candidate tag is recorded as filtered too, so the catalogue's candidate tags
                // must also carry forNotDeleted to match.
                t.tags.push_back({m[2], trim(m[3]), candidate, candidate || m[1] == "filtered"});
                continue;
            }
            // One line may hold several fields, split at semicolons, and their order is the stored
            // order. Any line that is not a tag ends up here, so a mistyped tag line is reported
            // as a bad field.
            for (const std::string& item : split(line, ';')) {
                Field f;
                if (parseField(item, f))
                    t.fields.push_back(f);
                else
                    error("bad field '" + item + "'");
            }
        } else {
            error("indented line outside a block");
        }
    }
    return out;
}

// The file is read once, on first use, and then kept for the whole run. Pointers and references
// into the result therefore stay valid in every test.
const Listing& listing() {
    static const Listing l = readListing(HD_SCHEMA_LISTING);
    return l;
}

// Position of `name` among `names` that the other side also has: order differences are judged over
// the common names, so a missing or extra entry is reported once and does not shift the rest.
std::map<std::string, int> commonRanks(const std::vector<std::string>& names,
                                       const std::vector<std::string>& other) {
    // The size is taken before the insertion, so ranks run from 0. Names {a, x, b} against {b, a}
    // give a = 0 and b = 1, with x left out. A repeated name keeps its first rank.
    std::map<std::string, int> ranks;
    for (const std::string& n : names)
        if (std::find(other.begin(), other.end(), n) != other.end()) ranks.emplace(n, int(ranks.size()));
    return ranks;
}

// The result runs parallel to items, so a position found in it is also the index of the original
// field or tag. The callers depend on this.
template <class T, class Name>
std::vector<std::string> lowerNames(const std::vector<T>& items, Name name) {
    std::vector<std::string> out;
    for (const T& item : items) out.push_back(lower(name(item)));
    return out;
}

// Pairs fields by lower-cased name, then checks spelling, type and order separately, so a
// difference in letter case is not reported as one missing and one extra field.
void compareFields(const Table& want, const hd::db::TableDef& have) {
    const auto wantNames = lowerNames(want.fields, [](const Field& f) { return f.name; });
    const auto haveNames = lowerNames(have.fields, [](const hd::db::FieldDef& f) { return f.name; });
    // Equal ranks mean the same place among the shared names. Listed a, b, c against declared a,
    // c, b gives b ranks 1 and 2, and c ranks 2 and 1, so both are reported.
    const auto wantRank = commonRanks(wantNames, haveNames), haveRank = commonRanks(haveNames, wantNames);
    for (size_t i = 0; i < want.fields.size(); ++i) {
        const Field& w = want.fields[i];
        const std::string where = want.name + "." + w.name;
        const int j = int(std::find(haveNames.begin(), haveNames.end(), wantNames[i]) - haveNames.begin());
        // find returned the end, so there is no declared field to compare. Leaving here also
        // guarantees that the at() calls below find the name in both rank maps.
        if (j == int(haveNames.size())) {
            ADD_FAILURE() << where << ": field missing (listed at position " << i + 1 << ")";
            continue;
        }
        const hd::db::FieldDef& h = have.fields[j];
        EXPECT_EQ(h.name, w.name) << where << ": field name spelled differently";
        const std::string declared = typeText(h.type(), h.width(), h.decimals());
        const std::string listed = typeText(w.type, w.width, w.decimals);
        EXPECT_EQ(declared, listed) << where << ": type";
        if (haveRank.at(wantNames[i]) != wantRank.at(wantNames[i]))
            ADD_FAILURE() << where << ": out of stored order (declared at position " << j + 1
                          << ", listed at " << i + 1 << ")";
    }
    // The loop above starts from the listing and cannot see surplus declarations, so this one goes
    // the other way.
    for (size_t j = 0; j < have.fields.size(); ++j)
        if (std::find(wantNames.begin(), wantNames.end(), haveNames[j]) == wantNames.end())
            ADD_FAILURE() << want.name << "." << have.fields[j].name
                          << ": field not in the listing (declared at position " << j + 1 << ")";
}

// Follows the same steps as compareFields: pair by lower-cased name, compare what was paired, then
// look for surplus tags on the catalogue's side.
void compareTags(const Table& want, const hd::db::TableDef& have) {
    const auto wantNames = lowerNames(want.tags, [](const Tag& t) { return t.name; });
    const auto haveNames = lowerNames(have.tags, [](const hd::db::TagDef& t) { return t.name; });
    const auto wantRank = commonRanks(wantNames, haveNames), haveRank = commonRanks(haveNames, wantNames);
    for (size_t i = 0; i < want.tags.size(); ++i) {
        const Tag& w = want.tags[i];
        const std::string where = want.name + " tag " + w.name;
        const int j = int(std::find(haveNames.begin(), haveNames.end(), wantNames[i]) - haveNames.begin());
        if (j == int(haveNames.size())) {
            ADD_FAILURE() << where << ": tag missing (expression " << w.expression << ")";
            continue;
        }
        const hd::db::TagDef& h = have.tags[j];
        EXPECT_EQ(h.name, w.name) << where << ": tag name spelled differently";
        // Only the normalised forms are compared, while the message quotes both expressions as
        // written.
        const std::string declared = normalised(h.expression), listed = normalised(w.expression);
        EXPECT_EQ(declared, listed) << where << ": expression is \"" << h.expression << "\", listed \""
                                    << w.expression << "\"";
        EXPECT_EQ(h.candidate, w.candidate) << where << ": candidate flag";
        EXPECT_EQ(h.forNotDeleted, w.forNotDeleted) << where << ": FOR NOT DELETED() filter";
        // Both ranks count shared names only, but the message gives full positions from 1, so the
        // two numbers shown may differ by more than the shift itself.
        if (haveRank.at(wantNames[i]) != wantRank.at(wantNames[i]))
            ADD_FAILURE() << where << ": out of creation order (declared " << j + 1 << ", listed " << i + 1
                          << ")";
    }
    for (size_t j = 0; j < have.tags.size(); ++j)
        if (std::find(wantNames.begin(), wantNames.end(), haveNames[j]) == wantNames.end())
            ADD_FAILURE() << want.name << " tag " << have.tags[j].name << " = " << have.tags[j].expression
                          << ": tag not in the listing";
}

// Checks the creation order of each database over the names both sides have. The longest run of
// names that both sides keep in the same relative order is taken as agreed; only the names outside
// it are reported, so one object out of place is reported once and does not displace the others.
class CreationOrder {
public:
    // Every list and declare call for a database must come before its first check. That check
    // computes and stores the agreed names, and names added afterwards would not be considered.
    void list(Dbc d, const std::string& name) { listed_[d].push_back(lower(name)); }
    void declare(Dbc d, const std::string& name) { declared_[d].push_back(lower(name)); }
    // Says nothing about a name that one side lacks in this database. A table declared in another
    // database is thus reported once, by the caller's database comparison, and not as out of order
    // too.
    void check(Dbc d, const std::string& name) {
        const auto& l = listed_[d];
        const auto& c = declared_[d];
        const std::string n = lower(name);
        if (std::find(l.begin(), l.end(), n) == l.end() || std::find(c.begin(), c.end(), n) == c.end())
            return;  // reported as missing elsewhere
        if (!inOrder(d).count(n))
            ADD_FAILURE() << name << ": out of the creation order of " << dbText(d) << " (declared "
                          << place(c, n) << ", listed " << place(l, n) << ")";
    }

private:
    // Counts from 1 for the message. check has already made sure that the name is present.
    static int place(const std::vector<std::string>& v, const std::string& n) {
        return int(std::find(v.begin(), v.end(), n) - v.begin()) + 1;
    }
    // The names of a longest common subsequence of the two orders (common names only).
    const std::set<std::string>& inOrder(Dbc d) {
        // The table below costs the product of both lengths, so it is worked out once per database
        // and reused for each name.
        auto it = agreed_.find(d);
        if (it != agreed_.end()) return it->second;
        // a holds the shared names in listed order, b the same names in declared order.
        std::vector<std::string> a, b;
        for (const auto& n : listed_[d])
            if (std::find(declared_[d].begin(), declared_[d].end(), n) != declared_[d].end()) a.push_back(n);
        for (const auto& n : declared_[d])
            if (std::find(a.begin(), a.end(), n) != a.end()) b.push_back(n);
        // len[i][j] is the length of the longest common run of a from i on and b from j on, gaps
        // allowed. The extra row and column stay 0 and spare the loops any bounds checks.
        std::vector<std::vector<int>> len(a.size() + 1, std::vector<int>(b.size() + 1, 0));
        // Filled from the end, since each cell needs its neighbours at i + 1 and j + 1. Testing
        // before the decrement lets an unsigned index stop at 0 without wrapping.
        for (size_t i = a.size(); i-- > 0;)
            for (size_t j = b.size(); j-- > 0;)
                len[i][j] = a[i] == b[j] ? len[i + 1][j + 1] + 1 : std::max(len[i + 1][j], len[i][j + 1]);
        std::set<std::string> keep;
        // Walks forward through the table to collect one longest run. Listed a, b, c, d against
        // declared a, c, d, b: a matches; at b against c the lengths are 2 and 1, so b is skipped;
        // c and d match. Only b is reported.
        for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
            if (a[i] == b[j]) {
                keep.insert(a[i]);
                ++i, ++j;
            } else if (len[i + 1][j] >= len[i][j + 1]) {
                // Ties also come here, dropping the listed name. If x, y is declared as y, x, then
                // y is kept and x is reported.
                ++i;
            } else {
                ++j;
            }
        }
        // The returned reference stays good while other databases are added, as std::map does not
        // move its elements.
        return agreed_[d] = std::move(keep);
    }
    std::map<Dbc, std::vector<std::string>> listed_, declared_;
    std::map<Dbc, std::set<std::string>> agreed_;
};

// Database, place in its database's creation order, fields and tags of every table.
TEST(SchemaListing, TablesMatchListing) {
    // Reading errors are reported in this test alone, so one bad line does not show up again in
    // the others.
    for (const std::string& e : listing().errors) ADD_FAILURE() << e;
    const hd::db::Catalogue& cat = hd::schema::catalogue();
    CreationOrder order;
    // Both sides are entered in full before the loop makes its first check, as CreationOrder
    // requires.
    for (const Table& t : listing().tables) order.list(t.dbc, t.name);
    for (const hd::db::TableDef& t : cat.tables()) order.declare(t.dbc, t.name);
    for (const Table& want : listing().tables) {
        const hd::db::TableDef* have = cat.table(want.name);
        if (!have) {
            ADD_FAILURE() << want.name << ": table missing from the catalogue (" << dbText(want.dbc) << ")";
            // Without a definition there is nothing to compare, so fields and tags are not
            // reported one by one. Surplus catalogue tables are left to the Totals test.
            continue;
        }
        EXPECT_EQ(have->name, want.name) << want.name << ": table name spelled differently";
        // Compared as text so that a failure prints LQ or HK instead of an enum value.
        EXPECT_EQ(dbText(have->dbc), dbText(want.dbc)) << want.name << ": database";
        order.check(want.dbc, want.name);
        compareFields(want, *have);
        compareTags(want, *have);
    }
}

// Database, place in its database's creation order, base table, properties, the conditions and order
// the view runs with, and the stored SQL of every view; no catalogue view that the listing lacks.
TEST(SchemaListing, ViewsMatchListing) {
    const hd::db::Catalogue& cat = hd::schema::catalogue();
    // Views have an order of their own; their places are not judged against those of the tables.
    CreationOrder order;
    for (const View& v : listing().views) order.list(v.dbc, v.name);
    for (const hd::db::ViewDef& v : cat.views()) order.declare(v.dbc, v.name);
    for (const View& want : listing().views) {
        const hd::db::ViewDef* have = cat.view(want.name);
        if (!have) {
            ADD_FAILURE() << want.name << ": view missing from the catalogue (" << dbText(want.dbc) << ")";
            continue;
        }
        const std::string& v = want.name;
        EXPECT_EQ(have->name, want.name) << v << ": view name spelled differently";
        EXPECT_EQ(dbText(have->dbc), dbText(want.dbc)) << v << ": database";
        order.check(want.dbc, v);
        EXPECT_EQ(have->baseTable, want.base) << v << ": base table";
        EXPECT_EQ(have->sendUpdates, want.sendUpdates) << v << ": SendUpdates";
        EXPECT_EQ(have->updatable, want.updatable) << v << ": Updatable flag of the fields";
        // The joined text is compared exactly, so the order and letter case of the key fields
        // count.
        EXPECT_EQ(joined(have->keyFields), joined(want.keys)) << v << ": key fields";
        EXPECT_EQ(have->propertyFields, want.propertyFields)
            << v << ": fields that carry the view's field properties (-1: all)";
        // The check is skipped for a view whose listing has no where line; "where -" still gets
        // here and demands an empty list.
        if (want.hasWhere) {
            std::vector<std::string> conds;
            for (const hd::db::ViewCond& c : have->conditions) conds.push_back(condText(c));
            EXPECT_EQ(joined(conds, "; "), joined(want.where, "; ")) << v << ": conditions";
        }
        if (want.hasOrder) {
            EXPECT_EQ(joined(have->order), joined(want.order)) << v << ": order fields";
        }
        // Equality is exact, blanks and letter case included. The normalised forms only add a hint
        // to the message and never turn a difference into a pass.
        EXPECT_EQ(have->sql, want.sql)
            << v << ": stored SQL"
            << (normalised(have->sql) == normalised(want.sql) ? " (differs only in blanks or letter case)"
                                                              : "");
    }
    // The reverse pass: the loop above follows the listing and would not notice a view that only
    // the catalogue has.
    for (const hd::db::ViewDef& v : cat.views()) {
        const bool listed = std::any_of(listing().views.begin(), listing().views.end(),
                                        [&](const View& l) { return lower(l.name) == lower(v.name); });
        EXPECT_TRUE(listed) << v.name << " (" << dbText(v.dbc) << "): view not in the listing";
    }
}

// 71 views (LQ 44, YF 1, HK 19, OI 7), 22 of them writing back and 14 read-only ones that still flag
// their fields updatable, on both sides. A view that writes back flags its fields updatable and has
// a key field; a read-only view has none. Key, condition and order fields are fields of the base
// table, which lies in the view's own database: checked against the catalogue's tables and against
// the listing's, so that a slip in either side's view is caught even where the two views agree.
TEST(SchemaListing, ViewTotalsAndRules) {
    const hd::db::Catalogue& cat = hd::schema::catalogue();
    const std::map<Dbc, size_t> perDb = {{Dbc::LQ, 44}, {Dbc::YF, 1}, {Dbc::HK, 19}, {Dbc::OI, 7}};
    for (const auto& [dbc, n] : perDb) {
        EXPECT_EQ(cat.views(dbc).size(), n) << "views of " << dbText(dbc) << " in the catalogue";
        // count_if returns a signed count, so n is cast to long to avoid comparing signed with
        // unsigned.
        EXPECT_EQ(std::count_if(listing().views.begin(), listing().views.end(),
                                [&](const View& v) { return v.dbc == dbc; }),
                  long(n))
            << "views of " << dbText(dbc) << " in the listing";
    }
    // The sum of the four, 44 + 1 + 19 + 7. It also catches a view filed under a database outside
    // the map, which the loop would pass over.
    EXPECT_EQ(cat.views().size(), 71u) << "views in the catalogue";
    EXPECT_EQ(listing().views.size(), 71u) << "views in the listing";
    // Generic in both parameters, because the catalogue holds ViewDef and the listing holds View.
    auto count = [](const auto& views, auto pred) { return std::count_if(views.begin(), views.end(), pred); };
    EXPECT_EQ(count(cat.views(), [](const hd::db::ViewDef& v) { return v.sendUpdates; }), 22)
        << "views of the catalogue that write back";
    EXPECT_EQ(count(listing().views, [](const View& v) { return v.sendUpdates; }), 22)
        << "views of the listing that write back";
    EXPECT_EQ(count(cat.views(), [](const hd::db::ViewDef& v) { return !v.sendUpdates && v.updatable; }), 14)
        << "read-only views of the catalogue that flag their fields updatable";
    EXPECT_EQ(count(listing().views, [](const View& v) { return !v.sendUpdates && v.updatable; }), 14)
        << "read-only views of the listing that flag their fields updatable";

    // Ignores letter case and returns null when the listing lacks the table. The pointer leads
    // into the listing kept for the whole run, so it outlives the lambda's call.
    auto listedTable = [](const std::string& name) -> const Table* {
        for (const Table& t : listing().tables)
            if (lower(t.name) == lower(name)) return &t;
        return nullptr;
    };
    auto listedField = [](const Table& t, const std::string& f) {
        return std::any_of(t.fields.begin(), t.fields.end(), [&](const Field& x) { return lower(x.name) == lower(f); });
    };
    // Each catalogue view is held against the tables of both sides; the loop over the listing's
    // views further down uses the listing's tables only.
    for (const hd::db::ViewDef& v : cat.views()) {
        if (v.sendUpdates) {
            EXPECT_FALSE(v.keyFields.empty()) << v.name << ": writes back without a key field";
            EXPECT_TRUE(v.updatable) << v.name << ": writes back but its fields are not updatable";
        } else {
            EXPECT_TRUE(v.keyFields.empty()) << v.name << ": read-only but has key fields";
        }
        const hd::db::TableDef* base = cat.table(v.baseTable);
        if (!base) {
            ADD_FAILURE() << v.name << ": base table " << v.baseTable << " is not in the catalogue";
            // The remaining checks all need the base table, so the view is left after this one
            // failure.
            continue;
        }
        EXPECT_EQ(dbText(base->dbc), dbText(v.dbc)) << v.name << ": base table in another database";
        // The first part only words the message, so that a failure says whether a key, an order or
        // a condition named the field.
        std::vector<std::pair<std::string, std::string>> used;  // (what, field)
        for (const std::string& k : v.keyFields) used.emplace_back("key field", k);
        for (const std::string& o : v.order) used.emplace_back("order field", o);
        for (const hd::db::ViewCond& c : v.conditions)
            if (c.rhs != hd::db::ViewCond::Rhs::Never) used.emplace_back("condition field", c.field);
        // The size is cast to int because -1 compared with an unsigned size would turn into a huge
        // number and fail. As written, -1 passes.
        if (v.propertyFields > int(base->fields.size()))
            ADD_FAILURE() << v.name << ": properties on " << v.propertyFields << " fields of a table of "
                          << base->fields.size();
        // May be null. The listing half of the check is then skipped, and Totals reports the
        // unlisted table.
        const Table* lt = listedTable(v.baseTable);
        for (const auto& [what, f] : used) {
            EXPECT_NE(base->field(f), nullptr) << v.name << ": " << what << " " << f << " is not a field of "
                                               << base->name << " in the catalogue";
            if (lt) {
                EXPECT_TRUE(listedField(*lt, f))
                    << v.name << ": " << what << " " << f << " is not a field of " << lt->name << " in the listing";
            }
        }
    }
    for (const View& v : listing().views) {
        const Table* lt = listedTable(v.base);
        if (!lt) {
            ADD_FAILURE() << v.name << ": listed over " << v.base << ", which the listing does not hold";
            continue;
        }
        EXPECT_EQ(dbText(lt->dbc), dbText(v.dbc)) << v.name << ": listed over a table of another database";
        if (v.sendUpdates) {
            EXPECT_FALSE(v.keys.empty()) << v.name << ": listed as writing back without a key";
        } else {
            EXPECT_TRUE(v.keys.empty()) << v.name << ": listed read-only with key fields";
        }
        // A copy, so that order and condition fields can be added without touching the shared
        // listing.
        std::vector<std::string> used = v.keys;
        used.insert(used.end(), v.order.begin(), v.order.end());
        // "never" names no field. From other conditions the text up to the first blank is taken:
        // "goodno >= ?thisformset.pkeyvalue" gives "goodno".
        for (const std::string& c : v.where)
            if (c != "never") used.push_back(c.substr(0, c.find(' ')));
        for (const std::string& f : used)
            EXPECT_TRUE(listedField(*lt, f)) << v.name << ": listed field " << f << " is not a field of " << lt->name;
    }
}

// 59 tables (LQ 36, YF 1, HK 18, OI 4) and 80 tags (LQ 55, YF 2, HK 20, OI 3), both in the
// catalogue and in the listing, and no catalogue table that the listing lacks.
TEST(SchemaListing, Totals) {
    const hd::db::Catalogue& cat = hd::schema::catalogue();
    // Each pair is tables, then tags. The columns add up to the totals checked after the loop: 36
    // + 1 + 18 + 4 = 59 and 55 + 2 + 20 + 3 = 80.
    const std::map<Dbc, std::pair<size_t, size_t>> expected = {
        {Dbc::LQ, {36, 55}}, {Dbc::YF, {1, 2}}, {Dbc::HK, {18, 20}}, {Dbc::OI, {4, 3}}};
    size_t catTags = 0, listTags = 0;
    for (const auto& [dbc, counts] : expected) {
        size_t tags = 0, listTables = 0, listTagsHere = 0;
        for (const hd::db::TableDef* t : cat.tables(dbc)) tags += t->tags.size();
        // The comma joins both counts into one statement, so both depend on the if. Split into two
        // statements without braces, the tag count would take in every database.
        for (const Table& t : listing().tables)
            if (t.dbc == dbc) ++listTables, listTagsHere += t.tags.size();
        EXPECT_EQ(cat.tables(dbc).size(), counts.first) << "tables of " << dbText(dbc) << " in the catalogue";
        EXPECT_EQ(tags, counts.second) << "tags of " << dbText(dbc) << " in the catalogue";
        EXPECT_EQ(listTables, counts.first) << "tables of " << dbText(dbc) << " in the listing";
        EXPECT_EQ(listTagsHere, counts.second) << "tags of " << dbText(dbc) << " in the listing";
        // These sums cover only the four databases of the map, unlike the table totals below,
        // which take in whatever each side holds.
        catTags += tags;
        listTags += listTagsHere;
    }
    EXPECT_EQ(cat.tables().size(), 59u) << "tables in the catalogue";
    EXPECT_EQ(catTags, 80u) << "tags in the catalogue";
    EXPECT_EQ(listing().tables.size(), 59u) << "tables in the listing";
    EXPECT_EQ(listTags, 80u) << "tags in the listing";
    // Completes TablesMatchListing, which starts from the listing. Equal totals alone would not
    // show one table missing and another one surplus, so each surplus table is named here.
    for (const hd::db::TableDef& t : cat.tables()) {
        const bool listed = std::any_of(listing().tables.begin(), listing().tables.end(),
                                        [&](const Table& l) { return lower(l.name) == lower(t.name); });
        EXPECT_TRUE(listed) << t.name << " (" << dbText(t.dbc) << "): table not in the listing";
    }
}

}  // namespace
