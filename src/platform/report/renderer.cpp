/*
 * Runs a layout over a source of rows and hands pages to one sink and detail rows to another.
 * Preparation turns the layout's expressions into Refs, so the passes need no name lookup. A pass
 * then walks the rows, breaks groups where a key changes, places bands down the page and feeds the
 * totals. If the layout prints the page count, a pass without output finds it first, so the rows
 * must be readable twice. Bands and scripts share one current row, the totals and the page
 * counters, and the order in which these change decides what gets printed.
 */
#include "platform/report/renderer.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/libs/libs.h"
#include "platform/report/codes.h"
#include "platform/report/expression.h"
#include "platform/report/value_format.h"
#include "platform/text/cp950.h"

namespace hd::report {

// A bound left out becomes 0: "3" gives 3 to 3, "3-" gives 3 to 0, "-5" gives 0 to 5. The second
// capture holds the dash, which is what tells "3" from "3-". Text of another shape gives the
// default range, without an error.
PageRange PageRange::parse(const QString& text) {
    static const QRegularExpression re("^\\s*(\\d*)\\s*(-\\s*(\\d*))?\\s*$");
    auto m = re.match(text);
    PageRange r;
    if (!m.hasMatch()) return r;
    r.first = m.captured(1).toInt();
    r.last = m.captured(2).isEmpty() ? r.first : m.captured(3).toInt();
    return r;
}

namespace {

// Slack in millimetres for comparing positions, so that rounding in a sum of band heights does not
// force a page break and fields at nearly the same x count as level.
constexpr double kEps = 0.001;
// Limits what warn() keeps; the page sink's own warnings are appended at the end, outside this
// count.
constexpr int kMaxWarnings = 50;
constexpr int kImageCacheSize = 64;
constexpr long long kProgressRows = 256;  // rows between two progress calls

// The underscore forms still reach the counters when a column, a total or a caller's value is
// named page, pages or line, since those stand earlier in names_ and win.
const QStringList kBuiltins = {"page", "pages", "line", "_page", "_pages", "_line"};

// How a value is found while the report runs.
struct Ref {
    // None has two readings: as a condition it means that none was given, which truth() takes as
    // met, and in a TextPart it marks a literal. For Column, Total and Script the index points
    // into cols_, totals_ or the evaluator's compiled scripts.
    enum class K { None, Const, Column, Total, Page, Pages, Line, Script };
    K k = K::None;
    int index = 0;
    QVariant constant;
    int decimals = -1;  // a number column's decimals, for fields without a pattern
    // The layout line that used the expression, so that a script failing in the middle of a run
    // can still be traced to its place.
    int line = 0;
};

struct TextPart {
    QString literal;
    Ref ref;  // K::None for a literal
};

// An item made ready for drawing. The pointer leads into the Layout, which has to outlive the Run
// and stay unchanged; the same holds for the band, group and total pointers below.
struct CItem {
    const Item* item = nullptr;
    Ref value;
    Ref when;
    std::vector<TextPart> parts;  // text items
    FontSpec font;                // resolved
    bool sheetAsText = false;     // a pattern the spreadsheet cannot show (the ROC year): the printed text
    QImage image;                 // a picture from file=
    // The last code drawn by this item: labels and page bands often repeat it.
    QString codeData;
    CodeBars codeBars;
};

struct CBand {
    const Band* band = nullptr;
    Ref when;
    std::vector<CItem> items;
    bool present() const { return band && band->present; }
    double height() const { return band ? band->height : 0; }
};

struct CGroup {
    const Group* group = nullptr;
    Ref key;
    CBand header, footer;
};

// Sum, count, least and greatest are kept side by side, and totalValue() picks the one that the
// total's calc asks for.
struct CTotal {
    const Total* total = nullptr;
    Ref value, when;
    // Stays -1 when no group has the name given as reset; if resetPage is false too, the total
    // runs on to the end of the pass.
    int resetGroup = -1;  // group level whose end resets it
    bool resetPage = false;
    Decimal sum;
    long long count = 0;
    std::optional<Decimal> min, max;
    void clear() {
        sum = Decimal();
        count = 0;
        min.reset();
        max.reset();
    }
};

// Two empty keys are equal, so neighbouring rows without a key form one group. Text is tested
// before numbers, which keeps the text keys "01" and "1" apart.
bool keyEqual(const QVariant& a, const QVariant& b) {
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn;
    if (a.userType() == QMetaType::QString || b.userType() == QMetaType::QString)
        return a.toString() == b.toString();
    if (a.userType() == QMetaType::QDate || b.userType() == QMetaType::QDate) return a.toDate() == b.toDate();
    auto da = toDecimal(a), db = toDecimal(b);
    if (da && db) return *da == *db;
    return a.toString() == b.toString();
}

// A text is true unless it is empty, so the text "0" counts as true while the number 0 does not.
bool truthy(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    switch (v.userType()) {
        case QMetaType::Bool:
            return v.toBool();
        case QMetaType::QString:
            return !v.toString().isEmpty();
        case QMetaType::QDate:
            return v.toDate().isValid();
        default:
            break;
    }
    if (auto d = toDecimal(v)) return !d->isZero();
    return true;
}

// Identifier-like words of a script, to hand it only the names it can read.
void collectWords(const QString& s, QSet<QString>& out) {
    // Words are taken from the whole string, quoted and literal parts included. A word too many
    // merely costs a value per row, whereas a missing one would leave a script without its
    // parameter.
    static const QRegularExpression word("[A-Za-z_$][A-Za-z0-9_$]*");
    auto it = word.globalMatch(s);
    while (it.hasNext()) out.insert(it.next().captured(0));
}

// Serves one render() call. The compiled refs, bands and scripts last for the whole run, while
// pass() resets the counters, totals and row buffers each time it starts.
class Run {
public:
    Run(const Layout& L, RowSource& src, const RenderOptions& o, PageSink* ps, RowSink* rs)
        : L_(L), src_(src), opt_(o), pageSink_(ps), rowSink_(rs) {}

    RenderResult exec();

private:
    // --- preparation
    bool prepare();
    void nameValues();
    void startEvaluator(const QSet<QString>& words);
    void warnRepeatedNames();
    void compileTotals();
    void compileBands();
    void orderSheetItems();
    void compileBand(const Band& b, CBand& out);
    Ref resolve(const QString& expr, int line, const QString& what);
    std::vector<TextPart> parseTemplate(const QString& text, int line);
    QImage loadImage(const QString& path, int line);

    // --- one pass over the rows
    void pass(bool output);
    void openPage();
    void closePage();
    bool placeBand(CBand& b, bool fromPageOpen, double keep = 0, const std::function<void()>& before = {});
    void groupHeader(int level);
    void groupFooter(int level);
    void detail();
    void drawBand(CBand& b, double top, double left);
    void drawItem(CItem& ci, double top, double left);
    void sheetRow();
    void accumulate();

    // --- values
    QVariant eval(const Ref& r);
    // A script that fails in here sets failed_ and stop_, so callers look at those as well before
    // they act on the answer.
    bool truth(const Ref& r) { return r.k == Ref::K::None || truthy(eval(r)); }
    QVariant totalValue(int i) const;
    void ensureArgs();
    // The arguments of scripts are cached, so a change of row has to go through here or the
    // scripts would go on seeing the old one.
    void setContext(std::vector<QVariant>* row) {
        ctx_ = row;
        argsValid_ = false;
    }
    void fail(int line, const QString& msg);
    void warn(int line, const QString& msg);
    void progress();
    QString where(int line) const {
        const QString f = L_.fileName.isEmpty() ? QString("layout") : QFileInfo(L_.fileName).fileName();
        return line > 0 ? QString("%1:%2: ").arg(f).arg(line) : f + ": ";
    }

    const Layout& L_;
    RowSource& src_;
    const RenderOptions& opt_;
    PageSink* pageSink_;
    RowSink* rowSink_;

    std::vector<Column> cols_;
    std::vector<bool> readCol_;  // the columns the layout names: the only ones read from each row
    QStringList names_;          // parameters of scripts: columns, totals, values, built-ins
    // Runs parallel to names_, argv_ and the evaluator's parameters: index i is the same name in
    // all four.
    std::vector<Ref> nameRefs_;
    std::unique_ptr<Evaluator> js_;
    std::vector<QVariant> argv_;
    // Must be cleared whenever the row, a total, the page number or the line number changes, or
    // scripts get stale values.
    bool argsValid_ = false;

    CBand title_, pageHeader_, detail_, pageFooter_, summary_;
    std::vector<CGroup> groups_;
    std::vector<CTotal> totals_;
    // Points into detail_.items, so that vector must not grow or move once orderSheetItems() has
    // run.
    std::vector<const CItem*> sheetItems_;
    QHash<QString, QImage> images_;
    QSet<QString> warned_;

    // run state
    bool output_ = false;
    // Ends the pass but is not always an error: failed_ brings it along, while going past the last
    // wanted page sets it alone.
    bool stop_ = false;
    bool failed_ = false;
    bool cancelled_ = false;
    // True from a successful begin() of the page sink until its end() or abort() is due, which
    // decides whether the output still has to be given up.
    bool pageBegun_ = false;
    QString error_;
    QStringList warnings_;
    // A group's footer is printed after the next row has been read, so the row before is kept in
    // prev_. With no rows at all, empty_ stands in and every column reads as no value.
    std::vector<QVariant> cur_, prev_, empty_;
    std::vector<QVariant>* ctx_ = nullptr;
    std::vector<QVariant> keys_;
    // How many group levels, counted from the outermost, may have their header repeated if a page
    // opens now.
    int activeHeaders_ = 0;
    int pageNo_ = 0;
    int pages_ = 0;  // the page count the layout sees
    long long line_ = 0;
    long long rows_ = 0;
    int pagesWritten_ = 0;
    bool complete_ = true;
    bool pageOpen_ = false;
    // Set once a band is placed that openPage() did not place itself. Until then placeBand() does
    // not break the page.
    bool bodyUsed_ = false;
    // This and sheetOn_ are decided by openPage() for its page. Both are false while counting and
    // outside the page range, where placing and totalling go on as usual.
    bool drawing_ = false;
    bool sheetOn_ = false;
    // Millimetres from the top of the sheet: where the next band goes, where the body ends above
    // the page footer, and where the label grid starts.
    double y_ = 0, bottom_ = 0, bodyTop_ = 0;
    int labelIndex_ = 0;
    Page page_;
};

// Keeps the first error and drops later ones. Setting stop_ too is what makes the row loop and
// placeBand() leave.
void Run::fail(int line, const QString& msg) {
    if (failed_) return;
    failed_ = true;
    stop_ = true;
    error_ = where(line) + msg;
}

// Reporting progress is also how a run gets cancelled: a callback that returns false ends it as a
// failure. A run that has already failed does not ask, so cancelled_ is set only when no other
// error came first.
void Run::progress() {
    if (!opt_.progress || failed_) return;
    RenderProgress p;
    p.counting = !output_;
    p.rows = rows_;
    p.pages = pageNo_;
    if (opt_.progress(p)) return;
    fail(0, "the run was cancelled");
    cancelled_ = true;
}

// The text includes the layout line, so the same complaint raised by a thousand rows is kept once,
// while the same fault at two items is told twice.
void Run::warn(int line, const QString& msg) {
    const QString w = where(line) + msg;
    if (warned_.contains(w) || warnings_.size() >= kMaxWarnings) return;
    warned_.insert(w);
    warnings_ << w;
}

// An empty expression gives a Ref of kind None. A plain name becomes a direct reference and never
// enters the evaluator; anything else is compiled as a script. Unknown names fail the run here,
// before any output is begun.
Ref Run::resolve(const QString& exprIn, int line, const QString& what) {
    Ref r;
    r.line = line;
    const QString expr = exprIn.trimmed();
    if (expr.isEmpty()) return r;
    if (isPlainName(expr)) {
        // Exact names first, then regardless of case (table fields are lower case).
        for (int pass = 0; pass < 2; ++pass) {
            // An exact match anywhere beats a looser one that stands earlier. With a column amount
            // and a total Amount, "Amount" finds the total and "AMOUNT" the column.
            const auto cs = pass == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
            for (int i = 0; i < names_.size(); ++i)
                if (names_[i].compare(expr, cs) == 0) {
                    // This is a copy, with the decimals known at this moment. That is why
                    // compileTotals() has to run before the bands are resolved.
                    Ref n = nameRefs_[static_cast<size_t>(i)];
                    n.line = line;
                    // A plain name is fetched straight from the row buffer, so its column has to
                    // be read even if the word scan, which knows ASCII identifiers, did not pick
                    // it up.
                    if (n.k == Ref::K::Column && static_cast<size_t>(n.index) < readCol_.size())
                        readCol_[static_cast<size_t>(n.index)] = true;
                    return n;
                }
        }
        if (expr == "true" || expr == "false") {
            r.k = Ref::K::Const;
            r.constant = expr == "true";
            return r;
        }
        QStringList cols;
        for (const auto& c : cols_) cols << c.name;
        fail(line, QString("%1 '%2' is not a column, a total or a named value (columns: %3)")
                       .arg(what, expr, cols.isEmpty() ? QString("none") : cols.join(", ")));
        return r;
    }
    QString err;
    const int idx = js_->compile(expr, &err);
    if (idx < 0) {
        fail(line, QString("%1 \"%2\": %3").arg(what, expr, err));
        return r;
    }
    r.k = Ref::K::Script;
    r.index = idx;
    return r;
}

// Splits a text into literals and placeholders. "A{{{x}" gives the literal "A{" and the
// placeholder x: the first two braces make one, the third opens. A placeholder therefore cannot
// start directly with a brace of its own, and a lone closing brace stays as text.
std::vector<TextPart> Run::parseTemplate(const QString& text, int line) {
    std::vector<TextPart> parts;
    QString lit;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
            lit += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < text.size() && text[i + 1] == '}') {
            lit += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            lit += c;
            continue;
        }
        // A placeholder: up to the matching brace, skipping quoted strings.
        int depth = 1;
        qsizetype j = i + 1;
        QChar quote;
        // Braces in quotes do not count and a backslash skips the character after it, so {f("}")}
        // ends at its last brace. In {f({a:1})} depth rises to 2 and the last brace brings it to
        // 0.
        for (; j < text.size(); ++j) {
            const QChar d = text[j];
            if (!quote.isNull()) {
                if (d == '\\')
                    ++j;
                else if (d == quote)
                    quote = QChar();
                continue;
            }
            if (d == '\'' || d == '"' || d == '`')
                quote = d;
            else if (d == '{')
                ++depth;
            else if (d == '}' && --depth == 0)
                break;
        }
        if (j >= text.size()) {
            fail(line, QString("text \"%1\": a '{' is not closed (write {{ for a brace)").arg(text));
            return parts;
        }
        if (!lit.isEmpty()) parts.push_back({lit, {}});
        lit.clear();
        TextPart p;
        p.ref = resolve(text.mid(i + 1, j - i - 1), line, "placeholder");
        // None would make drawItem() take the part for a literal, so an empty placeholder becomes
        // a constant without a value.
        if (p.ref.k == Ref::K::None) p.ref.k = Ref::K::Const;  // {} prints nothing
        parts.push_back(p);
        // j stands on the closing brace; the loop's own step moves past it.
        i = j;
    }
    if (!lit.isEmpty()) parts.push_back({lit, {}});
    return parts;
}

// An empty path gives a null image without a warning. A relative path found neither beside the
// layout nor one folder up is left as it is, and so is looked for from the process's working
// directory.
QImage Run::loadImage(const QString& pathIn, int line) {
    const QString path = pathIn.trimmed();
    if (path.isEmpty()) return {};
    auto it = images_.find(path);
    if (it != images_.end()) return *it;
    QString full = path;
    if (QFileInfo(path).isRelative() && !L_.folder.isEmpty()) {
        const QString near = QDir(L_.folder).filePath(path);
        // Pictures sit beside the layout or in the working folder's jpg (the layout's parent).
        if (QFileInfo::exists(near))
            full = near;
        else if (QFileInfo::exists(QDir(L_.folder).filePath("../" + path)))
            full = QDir::cleanPath(QDir(L_.folder).filePath("../" + path));
    }
    QImageReader reader(full);
    reader.setAutoTransform(true);
    QImage img = reader.read();
    if (img.isNull()) warn(line, QString("picture '%1' cannot be read: %2").arg(path, reader.errorString()));
    // The whole cache is dropped when full. Pictures held by items or by the open page survive,
    // because a QImage shares its data by reference count.
    if (images_.size() >= kImageCacheSize) images_.clear();
    // A picture that could not be read is stored as well, so that it is not opened again for every
    // row that names it.
    images_.insert(path, img);
    return img;
}

void Run::compileBand(const Band& b, CBand& out) {
    out.band = &b;
    if (!b.present) return;
    out.when = resolve(b.when, b.line, "when");
    for (const auto& it : b.items) {
        CItem ci;
        ci.item = &it;
        ci.when = resolve(it.when, it.line, "when");
        ci.font = it.font;
        ci.sheetAsText = !it.format.isEmpty() && sheetFormat(it.format).isEmpty();
        // Family and size fall back separately, so an item that sets just a size keeps the
        // report's family.
        if (ci.font.family.isEmpty()) ci.font.family = L_.font.family;
        if (ci.font.size <= 0) ci.font.size = L_.font.size;
        switch (it.kind) {
            case ItemKind::Text:
                ci.parts = parseTemplate(it.text, it.line);
                break;
            case ItemKind::Field:
            case ItemKind::QrCode:
            case ItemKind::Barcode:
                ci.value = resolve(it.value, it.line, "value");
                break;
            case ItemKind::Image:
                // A fixed file is loaded once, here. A picture named by a value has to wait for
                // its row and is loaded by drawItem().
                if (!it.file.isEmpty())
                    ci.image = loadImage(it.file, it.line);
                else
                    ci.value = resolve(it.value, it.line, "value");
                break;
            default:
                break;
        }
        out.items.push_back(std::move(ci));
    }
}

// The words a layout's expressions use: scripts get only the names they mention (fewer values to
// hand over per row).
QSet<QString> layoutWords(const Layout& L) {
    QSet<QString> words;
    std::function<void(const Band&)> scan = [&](const Band& b) {
        collectWords(b.when, words);
        for (const auto& it : b.items) {
            collectWords(it.when, words);
            collectWords(it.value, words);
            collectWords(it.text, words);
        }
    };
    scan(L.titleBand);
    scan(L.pageHeader);
    scan(L.detail);
    scan(L.pageFooter);
    scan(L.summary);
    for (const auto& g : L.groups) {
        collectWords(g.key, words);
        scan(g.header);
        scan(g.footer);
    }
    for (const auto& t : L.totals) {
        collectWords(t.value, words);
        collectWords(t.when, words);
    }
    return words;
}

// The order matters: names make the evaluator's parameters, the evaluator must exist before an
// expression is compiled, the totals settle their decimals before the bands copy them, and the
// sheet items point into the finished detail band.
bool Run::prepare() {
    cols_ = src_.columns();
    nameValues();
    startEvaluator(layoutWords(L_));
    warnRepeatedNames();
    compileTotals();
    compileBands();
    orderSheetItems();
    empty_.assign(cols_.size(), QVariant());
    return !failed_;
}

// Names: columns, totals, the caller's values, then the built-ins.
void Run::nameValues() {
    // The order of these four loops is a rule: resolve() takes the first match, and
    // compileTotals() expects the totals directly after the columns.
    for (int i = 0; i < static_cast<int>(cols_.size()); ++i) {
        Ref r;
        r.k = Ref::K::Column;
        r.index = i;
        if (cols_[static_cast<size_t>(i)].type == ColumnType::Number)
            r.decimals = cols_[static_cast<size_t>(i)].decimals;
        names_ << cols_[static_cast<size_t>(i)].name;
        nameRefs_.push_back(r);
    }
    for (int i = 0; i < static_cast<int>(L_.totals.size()); ++i) {
        Ref r;
        r.k = Ref::K::Total;
        r.index = i;
        names_ << L_.totals[static_cast<size_t>(i)].name;
        nameRefs_.push_back(r);
    }
    for (auto it = opt_.values.begin(); it != opt_.values.end(); ++it) {
        Ref r;
        r.k = Ref::K::Const;
        r.constant = it.value();
        names_ << it.key();
        nameRefs_.push_back(r);
    }
    for (const auto& b : kBuiltins) {
        Ref r;
        const QString n = b.startsWith('_') ? b.mid(1) : b;
        r.k = n == "page" ? Ref::K::Page : n == "pages" ? Ref::K::Pages : Ref::K::Line;
        names_ << b;
        nameRefs_.push_back(r);
    }
}

// The columns read from each row and the script's parameters: those the layout mentions.
void Run::startEvaluator(const QSet<QString>& words) {
    // Columns are matched without regard to case because resolve() does so too, while a script
    // parameter needs the exact spelling. For {Amount} the column amount is read from each row but
    // not handed to scripts.
    QSet<QString> lowerWords;
    for (const QString& w : words) lowerWords.insert(w.toLower());
    readCol_.assign(cols_.size(), false);
    for (size_t i = 0; i < cols_.size(); ++i) readCol_[i] = lowerWords.contains(cols_[i].name.toLower());
    QStringList params;
    // A name that is not mentioned leaves an empty entry and not a gap, so that index i still fits
    // nameRefs_ and takesName().
    for (int i = 0; i < names_.size(); ++i) {
        params << (words.contains(names_[i]) ? names_[i] : QString());  // "" is left out by the evaluator
    }
    js_ = std::make_unique<Evaluator>(params);
    js_->setTimeLimitMs(opt_.expressionLimitMs);
}

// Detect a name given twice (a total named like a column): the first one wins, say so.
void Run::warnRepeatedNames() {
    QSet<QString> seen;
    for (const auto& n : names_) {
        // Names spelled like a built-in raise no warning, so a column called page hides the page
        // number silently.
        if (seen.contains(n.toLower()) && !kBuiltins.contains(n))
            warn(0, QString("the name '%1' is given twice; the column, then the total, then the value wins")
                        .arg(n));
        seen.insert(n.toLower());
    }
}

// A Count needs no value, and one given in the layout is not even resolved.
void Run::compileTotals() {
    for (const auto& t : L_.totals) {
        CTotal ct;
        ct.total = &t;
        if (t.calc != TotalCalc::Count) ct.value = resolve(t.value, t.line, "value");
        ct.when = resolve(t.when, t.line, "when");
        if (t.reset.compare("page", Qt::CaseInsensitive) == 0) ct.resetPage = true;
        for (size_t i = 0; i < L_.groups.size(); ++i)
            if (L_.groups[i].name.compare(t.reset, Qt::CaseInsensitive) == 0)
                ct.resetGroup = static_cast<int>(i);
        // A sum, least or greatest of a number column prints with the column's decimals.
        if (t.calc != TotalCalc::Count && ct.value.k == Ref::K::Column) {
            // The place of this total's own Ref: the columns, then the totals compiled so far.
            // With 5 columns the third total sits at 5 + 2 = 7. Bands resolved later copy the
            // decimals from there.
            const size_t ti = static_cast<size_t>(cols_.size() + totals_.size());
            if (ti < nameRefs_.size()) nameRefs_[ti].decimals = ct.value.decimals;
        }
        totals_.push_back(std::move(ct));
    }
}

void Run::compileBands() {
    compileBand(L_.titleBand, title_);
    compileBand(L_.pageHeader, pageHeader_);
    compileBand(L_.detail, detail_);
    compileBand(L_.pageFooter, pageFooter_);
    compileBand(L_.summary, summary_);
    for (size_t i = 0; i < L_.groups.size(); ++i) {
        const Group& g = L_.groups[i];
        CGroup cg;
        cg.group = &g;
        cg.key = resolve(g.key, g.line, "key");
        compileBand(g.header, cg.header);
        compileBand(g.footer, cg.footer);
        groups_.push_back(std::move(cg));
    }
}

// Spreadsheet columns: the detail band's fields, left to right.
void Run::orderSheetItems() {
    for (const auto& ci : detail_.items)
        if (ci.item->kind == ItemKind::Field && ci.item->sheet) sheetItems_.push_back(&ci);
    std::stable_sort(sheetItems_.begin(), sheetItems_.end(), [](const CItem* a, const CItem* b) {
        // Fields whose x differs by no more than kEps count as one above the other and go from top
        // to bottom; full ties keep the layout's order.
        if (std::abs(a->item->x - b->item->x) > kEps) return a->item->x < b->item->x;
        return a->item->y < b->item->y;
    });
}

// Without any value the least, greatest and average are empty rather than 0, while sum and count
// do give 0. The average divides by the numbers that took part: 10, empty and 20 give 30 / 2 = 15.
QVariant Run::totalValue(int i) const {
    const CTotal& t = totals_[static_cast<size_t>(i)];
    switch (t.total->calc) {
        case TotalCalc::Sum:
            return decimalValue(t.sum);
        case TotalCalc::Count:
            return static_cast<qlonglong>(t.count);
        case TotalCalc::Min:
            return t.min ? decimalValue(*t.min) : QVariant();
        case TotalCalc::Max:
            return t.max ? decimalValue(*t.max) : QVariant();
        case TotalCalc::Avg:
            return t.count > 0 ? decimalValue(t.sum / Decimal(t.count)) : QVariant();
    }
    return {};
}

// Builds the arguments once and reuses them until argsValid_ is cleared, so several scripts in one
// band cost one round. Names the evaluator left out are skipped and their slots in argv_ mean
// nothing.
void Run::ensureArgs() {
    if (argsValid_) return;
    argv_.resize(nameRefs_.size());
    for (size_t i = 0; i < nameRefs_.size(); ++i) {
        if (!js_->takesName(static_cast<int>(i))) continue;
        const Ref& r = nameRefs_[i];
        switch (r.k) {
            case Ref::K::Column:
                argv_[i] = (*ctx_)[static_cast<size_t>(r.index)];
                break;
            case Ref::K::Total:
                argv_[i] = totalValue(r.index);
                break;
            case Ref::K::Const:
                argv_[i] = r.constant;
                break;
            case Ref::K::Page:
                argv_[i] = pageNo_;
                break;
            case Ref::K::Pages:
                argv_[i] = pages_;
                break;
            case Ref::K::Line:
                argv_[i] = static_cast<qlonglong>(line_);
                break;
            default:
                break;
        }
    }
    js_->setArgs(argv_);
    argsValid_ = true;
}

QVariant Run::eval(const Ref& r) {
    switch (r.k) {
        case Ref::K::None:
            return {};
        case Ref::K::Const:
            return r.constant;
        case Ref::K::Column:
            return (*ctx_)[static_cast<size_t>(r.index)];
        case Ref::K::Total:
            return totalValue(r.index);
        case Ref::K::Page:
            return pageNo_;
        case Ref::K::Pages:
            return pages_;
        case Ref::K::Line:
            return static_cast<qlonglong>(line_);
        case Ref::K::Script: {
            // Once the run has failed no further script is started, even if a caller is still on
            // its way out.
            if (failed_) return {};
            ensureArgs();
            QString err;
            QVariant v = js_->run(r.index, &err);
            if (!err.isEmpty()) fail(r.line, err);
            return v;
        }
    }
    return {};
}

// Adds the current row to the totals whose condition holds. It has to run once per row and after
// any page break the row causes, because openPage() clears the page totals.
void Run::accumulate() {
    for (auto& t : totals_) {
        if (!truth(t.when)) continue;
        if (t.total->calc == TotalCalc::Count) {
            ++t.count;
            continue;
        }
        auto d = toDecimal(eval(t.value));
        if (!d) continue;  // an empty or non-number value takes no part
        ++t.count;
        t.sum += *d;
        if (!t.min || *d < *t.min) t.min = *d;
        if (!t.max || *d > *t.max) t.max = *d;
    }
    // The totals have moved, so a script in the row's own band has to see them with this row
    // included.
    argsValid_ = false;
}

// Opens the next page and places what belongs at its top. It may refuse and set stop_ instead, so
// callers test stop_ before they go on.
void Run::openPage() {
    if (stop_) return;
    ++pageNo_;
    // Past the last wanted page the pass ends early, unless all pages are to be counted. The
    // number is taken back since this page never comes to be: with a range up to 3, pageNo_ stays
    // 3 and the result is marked incomplete.
    if (output_ && !opt_.countAll && opt_.range.last > 0 && pageNo_ > opt_.range.last) {
        --pageNo_;
        stop_ = true;
        complete_ = false;
        return;
    }
    pageOpen_ = true;
    bodyUsed_ = false;
    labelIndex_ = 0;
    drawing_ = output_ && pageSink_ && opt_.range.contains(pageNo_);
    sheetOn_ = output_ && rowSink_ && opt_.range.contains(pageNo_);
    if (drawing_) {
        page_ = Page();
        page_.number = pageNo_;
        page_.sizeMm = L_.page.sizeMm();
    }
    // Page totals are cleared here and not in closePage(), so the footer of the page before could
    // still print them and this page's header starts from nothing.
    for (auto& t : totals_)
        if (t.resetPage) t.clear();
    argsValid_ = false;
    const QSizeF size = L_.page.sizeMm();
    y_ = L_.page.top;
    // The footer's room is kept free even on pages where its condition fails. With a 297 mm sheet,
    // a bottom margin of 10 and a footer of 8, the body ends at 279.
    bottom_ = size.height() - L_.page.bottom - (pageFooter_.present() ? pageFooter_.height() : 0);
    if (pageNo_ == 1) placeBand(title_, true);
    placeBand(pageHeader_, true);
    bodyTop_ = y_;
    // After a break inside a group the headers of the levels still open are placed again,
    // outermost first, if they are marked to repeat. activeHeaders_ sets how deep this goes.
    for (int l = 0; l < activeHeaders_ && l < static_cast<int>(groups_.size()); ++l)
        if (groups_[static_cast<size_t>(l)].group->repeat)
            placeBand(groups_[static_cast<size_t>(l)].header, true);
}

// Does nothing when no page is open, so it may be called at any break. The footer goes at the
// fixed height bottom_, however far the body reached, and the page is then handed over whole.
void Run::closePage() {
    if (!pageOpen_) return;
    pageOpen_ = false;
    if (drawing_ && pageFooter_.present() && !failed_ && truth(pageFooter_.when))
        drawBand(pageFooter_, bottom_, L_.page.left);
    if (drawing_ && !failed_) {
        if (!pageSink_->page(page_))
            fail(0, pageSink_->error.isEmpty() ? QString("the output refused page %1").arg(pageNo_)
                                               : pageSink_->error);
        else
            ++pagesWritten_;
        page_.items.clear();
    }
    progress();
}

// Places one band at y_, opening or breaking a page as needed, and returns false if the band was
// not placed. Bands from openPage() pass fromPageOpen, which keeps them from causing a break in
// the page being opened. keep asks for more room than the band's own height.
bool Run::placeBand(CBand& b, bool fromPageOpen, double keep, const std::function<void()>& before) {
    if (stop_ || !b.present()) return false;
    // The condition may be a script, and one that fails sets stop_; hence the second look.
    if (!truth(b.when) || stop_) return false;
    if (!pageOpen_) openPage();
    if (stop_) return false;
    const double h = b.height();
    // An unused body takes the band however tall it is. Without that test a band higher than the
    // page would break to a new page and still not fit.
    if (!fromPageOpen && bodyUsed_ && y_ + std::max(h, keep) > bottom_ + kEps) {
        closePage();
        openPage();
        if (stop_) return false;
    }
    // Runs once the band's page is settled but before it is drawn. detail() adds to the totals
    // here, so a row pushed to page 2 counts in the totals of page 2 and a running total includes
    // the row it stands in.
    if (before) before();
    if (drawing_) drawBand(b, y_, L_.page.left);
    y_ += h;
    if (!fromPageOpen) bodyUsed_ = true;
    return true;
}

void Run::groupHeader(int level) {
    CGroup& g = groups_[static_cast<size_t>(level)];
    // Nothing is closed when the page has no body yet, so the first group does not leave an empty
    // page in front of it. The new page is opened by the next band placed.
    if (g.group->newPage && pageOpen_ && bodyUsed_) closePage();
    // While the header itself is being placed only the outer levels count as active. Otherwise a
    // page break here would repeat this header and then place it once more.
    activeHeaders_ = level;
    // Asks for room for the header and one detail row, so a header does not end up alone at the
    // foot of a page.
    const double keep = g.header.height() + (detail_.present() ? detail_.height() : 0);
    placeBand(g.header, false, keep);
    activeHeaders_ = level + 1;
}

// The footer is placed while its group still counts as open, so a page break in front of it
// repeats the group's header. The totals are cleared afterwards, since the footer prints them.
void Run::groupFooter(int level) {
    CGroup& g = groups_[static_cast<size_t>(level)];
    activeHeaders_ = level + 1;
    placeBand(g.footer, false);
    activeHeaders_ = level;
    for (auto& t : totals_)
        if (t.resetGroup == level) t.clear();
    argsValid_ = false;
}

// Each sheet item gives one value, an empty one where its condition fails, so the cells stay under
// their captions.
void Run::sheetRow() {
    std::vector<QVariant> values;
    values.reserve(sheetItems_.size());
    for (const CItem* ci : sheetItems_) {
        const Item& it = *ci->item;
        QVariant v = truth(ci->when) ? eval(ci->value) : QVariant();
        // A number that is zero becomes an empty cell; a text "0" is kept.
        if (it.blankZero) {
            auto d = toDecimal(v);
            if (d && d->isZero() && v.userType() != QMetaType::QString) v = QVariant();
        }
        if (ci->sheetAsText && v.isValid()) v = formatValue(v, it.format, it.blankZero, ci->value.decimals);
        values.push_back(std::move(v));
    }
    // A failed expression may have left a wrong value, so the row is not handed over.
    if (failed_) return;
    if (!rowSink_->row(values))
        fail(0, rowSink_->error.isEmpty() ? QString("the spreadsheet refused a row") : rowSink_->error);
}

// The line number rises for each row, also for rows whose band is missing or suppressed, and those
// rows still enter the totals.
void Run::detail() {
    ++line_;
    argsValid_ = false;
    if (!detail_.present()) {
        accumulate();
        return;
    }
    // Tested here as well as in placeBand(), which would return without running its callback and
    // so leave the row out of the totals.
    if (!truth(detail_.when)) {
        accumulate();
        return;
    }
    if (!L_.labels.on) {
        // The row goes to the sheet after its band is placed, because a page opened on the way
        // decides sheetOn_.
        if (placeBand(detail_, false, 0, [this] { accumulate(); }) && sheetOn_) sheetRow();
        return;
    }
    // Labels: the next cell of the grid, a new page when the grid is full.
    const LabelGrid& g = L_.labels;
    if (!pageOpen_) openPage();
    if (stop_) return;
    // Label pages break by the number of cells, not by height. The row is added to the totals
    // after that break, as for ordinary bands.
    if (labelIndex_ >= g.across * g.down) {
        closePage();
        openPage();
        if (stop_) return;
    }
    accumulate();
    const int i = labelIndex_++;
    // With 3 across and 8 down, cell 4 is column 1, row 1 when filled across, and column 0, row 4
    // when filled downwards; both count from 0.
    const int col = g.downFirst ? i / g.down : i % g.across;
    const int row = g.downFirst ? i % g.down : i / g.across;
    const double x = L_.page.left + col * (g.width + g.hgap);
    const double y = bodyTop_ + row * (g.height + g.vgap);
    if (drawing_) drawBand(detail_, y, x);
    bodyUsed_ = true;
    if (sheetOn_) sheetRow();
}

void Run::drawBand(CBand& b, double top, double left) {
    for (auto& ci : b.items) {
        if (failed_) return;
        if (!truth(ci.when)) continue;
        drawItem(ci, top, left);
    }
}

// Turns an item into something to draw on page_, at a place relative to its band. An item without
// content adds nothing, except that an empty text, field or picture with a border still gives its
// frame.
void Run::drawItem(CItem& ci, double top, double left) {
    const Item& it = *ci.item;
    const QRectF r(left + it.x, top + it.y, it.w, it.h);
    PageItem p;
    p.rect = r;
    p.font = ci.font;
    p.align = it.align;
    p.valign = it.valign;
    p.wrap = it.wrap;
    p.border = it.border;
    p.color = it.color;
    p.pen = it.pen;
    switch (it.kind) {
        case ItemKind::Text: {
            QString s;
            for (const auto& part : ci.parts) {
                if (part.ref.k == Ref::K::None)
                    s += part.literal;
                else
                    s += formatValue(eval(part.ref), QString(), false, part.ref.decimals);
            }
            if (s.isEmpty() && !it.border) return;
            p.kind = PageItem::Kind::Text;
            p.text = s;
            break;
        }
        case ItemKind::Field: {
            const QString s = formatValue(eval(ci.value), it.format, it.blankZero, ci.value.decimals);
            if (s.isEmpty() && !it.border) return;
            p.kind = PageItem::Kind::Text;
            p.text = s;
            break;
        }
        case ItemKind::Line:
            p.kind = PageItem::Kind::Line;
            break;
        case ItemKind::Box:
            p.kind = PageItem::Kind::Box;
            p.fill = it.fill;
            break;
        case ItemKind::Image: {
            QImage img = it.file.isEmpty() ? loadImage(eval(ci.value).toString(), it.line) : ci.image;
            if (img.isNull() && !it.border) return;
            p.kind = PageItem::Kind::Image;
            p.image = img;
            p.keepAspect = it.keepAspect;
            break;
        }
        case ItemKind::QrCode:
        case ItemKind::Barcode: {
            const QString data = formatValue(eval(ci.value));
            if (data.isEmpty()) return;
            // The bars are made anew when the value changes or nothing has been made yet. An error
            // is kept like bars, so a value that cannot be coded is not tried again while it
            // repeats.
            if (data != ci.codeData || (ci.codeBars.bars.empty() && ci.codeBars.error.isEmpty())) {
                ci.codeData = data;
                if (it.kind == ItemKind::QrCode) {
                    const QByteArray bytes =
                        it.big5 ? QByteArray::fromStdString(cp950::toCp950(data.toStdString()))
                                : data.toUtf8();
                    ci.codeBars = qrCodeBars(bytes, it.level);
                } else {
                    ci.codeBars = barcodeBars(it.symbology, data);
                }
            }
            if (!ci.codeBars.error.isEmpty()) {
                warn(it.line, ci.codeBars.error + QString(" (value '%1')").arg(data));
                return;
            }
            QRectF area = r;
            // A QR code is drawn in the largest square that fits, centred in height. In a box of
            // 40 by 20 mm the side is 20, and centring moves it 10 mm to the right.
            if (it.kind == ItemKind::QrCode) {
                const double side = std::min(r.width(), r.height());
                double x = r.left();
                if (it.align == HAlign::Center) x += (r.width() - side) / 2;
                if (it.align == HAlign::Right) x = r.right() - side;
                area = QRectF(x, r.top() + (r.height() - side) / 2, side, side);
            } else if (it.humanText) {
                // Points to millimetres with a quarter added for line spacing, but at most half
                // the box: at 10 points this is 10 * 25.4 / 72 * 1.25, about 4.4 mm, taken off the
                // height of the bars.
                const double textH = std::min(r.height() / 2, ci.font.size * 25.4 / 72 * 1.25);
                area.setHeight(r.height() - textH);
                PageItem t = p;
                t.kind = PageItem::Kind::Text;
                t.rect = QRectF(r.left(), area.bottom(), r.width(), textH);
                t.text = data;
                t.align = HAlign::Center;
                t.border = false;
                page_.items.push_back(std::move(t));
            }
            p.kind = PageItem::Kind::Bars;
            p.border = false;
            // The bars come as fractions of the code's area. In an area 40 mm wide, a bar with
            // left 0.5 and width 0.01 starts 20 mm in and is 0.4 mm wide.
            p.bars.reserve(ci.codeBars.bars.size());
            for (const QRectF& b : ci.codeBars.bars)
                p.bars.emplace_back(area.left() + b.left() * area.width(),
                                    area.top() + b.top() * area.height(), b.width() * area.width(),
                                    b.height() * area.height());
            break;
        }
    }
    page_.items.push_back(std::move(p));
}

// Reads all rows once and places every band, with or without output. The counting pass takes the
// same path as the real one, which is what makes its page count fit.
void Run::pass(bool output) {
    output_ = output;
    stop_ = failed_;
    pageOpen_ = false;
    pageNo_ = 0;
    line_ = 0;
    rows_ = 0;
    pagesWritten_ = 0;
    complete_ = true;
    activeHeaders_ = 0;
    keys_.assign(groups_.size(), QVariant());
    // A counting pass leaves its sums behind, so they are dropped before the rows are added again.
    for (auto& t : totals_) t.clear();
    cur_.assign(cols_.size(), QVariant());
    prev_ = cur_;
    setContext(&cur_);

    bool any = false;
    std::vector<int> readCols;
    for (size_t i = 0; i < readCol_.size(); ++i)
        if (readCol_[i]) readCols.push_back(static_cast<int>(i));
    src_.readsColumns(readCols);
    std::vector<QVariant> newKeys(groups_.size());
    while (!stop_ && src_.next()) {
        if (++rows_ % kProgressRows == 0) {
            progress();
            if (stop_) break;
        }
        for (int i : readCols) cur_[static_cast<size_t>(i)] = src_.value(i);
        setContext(&cur_);
        // The outermost level whose key changed, or -1. The first row counts as a change at level
        // 0, so every header is placed. Going from (North, May) to (North, June) gives 1, and just
        // the inner group is closed and opened.
        int changed = any ? -1 : 0;
        for (size_t l = 0; l < groups_.size(); ++l) {
            // All keys are evaluated even after a difference is found, because the whole set
            // becomes keys_ for the next comparison.
            newKeys[l] = eval(groups_[l].key);
            if (changed < 0 && !keyEqual(newKeys[l], keys_[l])) changed = static_cast<int>(l);
        }
        if (stop_) break;
        if (any && changed >= 0) {
            // Footers belong to the group that has ended, so they see its last row; the new row is
            // not in the totals yet. They close from the innermost level outwards, and headers
            // then open the other way.
            setContext(&prev_);
            for (int l = static_cast<int>(groups_.size()) - 1; l >= changed && !stop_; --l) groupFooter(l);
            setContext(&cur_);
        }
        keys_ = newKeys;
        if (changed >= 0 && !groups_.empty())
            for (int l = changed; l < static_cast<int>(groups_.size()) && !stop_; ++l) groupHeader(l);
        if (stop_) break;
        detail();
        // The row just handled becomes prev_ and the old buffer is reused, its read columns being
        // overwritten by the next row. ctx_ has to follow the swap.
        std::swap(prev_, cur_);
        setContext(&prev_);
        any = true;
    }
    if (stop_) return;
    // The closing footers and the summary see the last row. Without rows there are no group bands
    // at all, but the summary is still placed.
    setContext(any ? &prev_ : &empty_);
    if (any)
        for (int l = static_cast<int>(groups_.size()) - 1; l >= 0 && !stop_; --l) groupFooter(l);
    placeBand(summary_, false);
    if (!pageOpen_ && pageNo_ == 0) openPage();  // a report always has a page
    closePage();
}

// Prepares, counts if needed, runs the real pass and settles the sinks. Exceptions from below
// become the run's error here, so the caller gets a result with a message.
RenderResult Run::exec() {
    RenderResult res;
    try {
        if (prepare()) {
            // A run without output is itself the count: it needs none before it.
            const bool count = (pageSink_ || rowSink_) && usesPageCount(L_) &&
                               !opt_.values.contains("pages") && !opt_.values.contains("_pages");
            if (count) {
                // pages_ is still 0 during this pass. Only afterwards is the number known, and the
                // rows have to be rewound before they can be read for output.
                pass(false);
                pages_ = pageNo_;
                if (!failed_ && !src_.rewind())
                    fail(0,
                         "the layout prints the page count (pages), but its rows cannot be read a second "
                         "time");
            }
            if (!failed_) {
                bool begun = true;
                if (pageSink_) {
                    if (pageSink_->begin(L_.title)) {
                        pageBegun_ = true;
                    } else {
                        fail(0, pageSink_->error);
                        begun = false;
                    }
                }
                std::vector<SheetColumn> sheetCols;
                for (const CItem* ci : sheetItems_) {
                    SheetColumn c;
                    const Item& it = *ci->item;
                    // The caption falls back to the name of a plain field; a field computed by a
                    // script has no caption unless the layout gives one.
                    c.caption = !it.caption.isEmpty()             ? it.caption
                                : isPlainName(it.value.trimmed()) ? it.value.trimmed()
                                                                  : QString();
                    c.format = sheetFormat(it.format);
                    // A column without a pattern of its own takes one from its type: a number with
                    // 2 decimals gives "0.00", one with none gives "0".
                    if (c.format.isEmpty() && it.format.isEmpty() && ci->value.k == Ref::K::Column) {
                        const Column& col = cols_[static_cast<size_t>(ci->value.index)];
                        if (col.type == ColumnType::Number)
                            c.format = col.decimals > 0 ? "0." + QString(col.decimals, '0') : "0";
                        else if (col.type == ColumnType::Date)
                            c.format = "yyyy/mm/dd";
                    }
                    c.widthMm = it.w;
                    sheetCols.push_back(c);
                }
                if (begun && rowSink_ && !rowSink_->begin(L_.title, sheetCols)) {
                    fail(0, rowSink_->error);
                    begun = false;
                }
                if (begun) pass(true);
                if (!count) pages_ = pageNo_;
                if (pageBegun_ && !failed_) {
                    // Cleared before end() is called, so that a failing end() is not followed by
                    // abort().
                    pageBegun_ = false;
                    if (!pageSink_->end()) fail(0, pageSink_->error);
                }
                // end() stands before the test of failed_, so the row sink is also ended after a
                // pass that failed; its own error then does not matter.
                if (rowSink_ && !rowSink_->end() && !failed_) fail(0, rowSink_->error);
            }
        }
    } catch (const DecimalOverflow&) {
        fail(0, "a total grew beyond the numbers a report can hold");
    } catch (const libs::Unavailable& e) {
        fail(0, QString::fromStdString(e.told()));  // a code or a sheet whose library is missing
    } catch (const std::exception& e) {
        fail(0, QString::fromLocal8Bit(e.what()));
    }
    if (pageBegun_) {  // failed or cancelled on the way: the output is given up
        pageBegun_ = false;
        pageSink_->abort();
    }
    if (pageSink_) warnings_ << pageSink_->warnings;
    res.ok = !failed_;
    res.cancelled = cancelled_;
    res.error = error_;
    res.warnings = warnings_;
    res.pages = pageNo_;
    res.complete = complete_ && !failed_;
    res.pagesWritten = pagesWritten_;
    res.rows = rows_;
    return res;
}

}  // namespace

namespace {

// Searches the texts of expressions without parsing them, so a word in the literal part of a text
// counts as well.
bool readsWord(const Layout& layout, const QRegularExpression& word) {
    auto in = [&](const QString& s) { return s.contains(word); };
    std::function<bool(const Band&)> band = [&](const Band& b) {
        if (in(b.when)) return true;
        for (const auto& it : b.items)
            if (in(it.text) || in(it.value) || in(it.when)) return true;
        return false;
    };
    if (band(layout.titleBand) || band(layout.pageHeader) || band(layout.detail) || band(layout.pageFooter) ||
        band(layout.summary))
        return true;
    for (const auto& g : layout.groups)
        if (in(g.key) || band(g.header) || band(g.footer)) return true;
    for (const auto& t : layout.totals)
        if (in(t.value) || in(t.when)) return true;
    return false;
}

}  // namespace

bool usesPageCount(const Layout& layout) {
    // Matches pages and _pages as whole words, but not pagesize or row.pages. The word in plain
    // text matches too, which costs a needless counting pass but does not alter the output.
    static const QRegularExpression word("(?<![A-Za-z0-9_$.])_?pages(?![A-Za-z0-9_$])");
    return readsWord(layout, word);
}

// The name is escaped before it enters the pattern, since a character such as $ has a meaning of
// its own there.
bool layoutReads(const Layout& layout, const QString& name) {
    // Plain names resolve regardless of case, so the test does too.
    const QRegularExpression word(
        "(?<![A-Za-z0-9_$.])" + QRegularExpression::escape(name) + "(?![A-Za-z0-9_$])",
        QRegularExpression::CaseInsensitiveOption);
    return readsWord(layout, word);
}

// The Run refers to its arguments without copying them, so they have to stay in place until this
// returns. With neither sink given, the rows are still run through and the result tells the number
// of pages and rows.
RenderResult render(const Layout& layout, RowSource& rows, const RenderOptions& options, PageSink* pages,
                    RowSink* sheet) {
    Run run(layout, rows, options, pages, sheet);
    return run.exec();
}

}  // namespace hd::report
