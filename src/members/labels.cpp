/*
 * Prints barcode labels for members or goods, from the choice of rows to the printer, file or
 * preview. The window's print step creates a temporary work table, fills it from the database with
 * one row a label and lets the user change the copies. It then either calls the driver named by
 * one settings character or runs the site's own program over the same table. The table carries the
 * state between the steps, so rows must be prepared before they are read, and the table is erased
 * only after the output is done. What a driver said or wrote comes back in a result the window
 * keeps as its last one.
 */
#include "members/labels.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/globals.h"
#include "core/handover.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/site_program.h"
#include "core/tables.h"
#include "inventory/pickers.h"
#include "inventory/search_dialogs.h"
#include "members/ctm_pickers.h"
#include "platform/db/text_match.h"
#include "platform/device/label_library.h"
#include "platform/files/private_files.h"
#include "platform/script/table_rows.h"
#include "platform/text/cp950.h"
#include "platform/text/csv_cell.h"
#include "platform/text/trimmed.h"
#include "settings/setting_place.h"
#include "staff/pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/ebook.h"
#include "ui/dialogs/file_written.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/xbrowse.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::members {

namespace {

// A label length within the settings form's range (an unset string holds 0).
int lengthOf(const settings::named::Number& e, const core::Flags& f, int low, int high, int fallback) {
    // Zero and negative values mean "not set" and give the fallback; others are pulled into the
    // range. For the barcode length (5 to 25, fallback 10), 0 gives 10, 3 gives 5 and 40 gives 25.
    const int n = settings::number(e, f);
    return n <= 0 ? fallback : std::clamp(n, low, high);
}

// Null means the default CUPS printer. The pointer is not owned here, so whoever sets it must keep
// the object alive until it is replaced or reset to null.
device::RawPrinter* g_labelPrinter = nullptr;

}  // namespace

// The settings are read afresh on each call. The window calls this at every print, layout or
// adjust click, so a changed setting counts from the next click without reopening the window. A
// source of '1' puts the card number or the goods' own barcode on the label, '0' the member or
// goods number.
LabelSettings LabelSettings::read() {
    LabelSettings s;
    const core::Flags& f = core::globals().flags;
    s.source = settings::on(settings::named::labelByCard, f) ? '1' : '0';
    s.driver = settings::optionChar(settings::named::labelDriver, f);
    s.barcodeLen = lengthOf(settings::named::labelCodeLength, f, 5, 25, 10);
    s.nameLen = lengthOf(settings::named::labelNameLength, f, 10, 40, 20);
    s.thirdLen = lengthOf(settings::named::labelMemberLength, f, 10, 40, 10);
    s.siteProgram = settings::on(settings::named::labelSiteProgram, f);
    s.printer = settings::text(settings::named::labelPrinter, f);
    s.priceDecimals = settings::priceDecimals();
    return s;
}

// Gives the copies as four digits with leading zeros by adding 10000 and keeping the last four
// characters: 3 becomes 10003 and then "0003". The result fills the C(4) column pnw exactly, which
// the fixed-width file relies on for its last field.
std::string copiesText(long long copies) {
    const std::string t = std::to_string(copies + 10000);
    return t.size() >= 4 ? t.substr(t.size() - 4) : t;
}

// The price is padded to the width and then trimmed, so a short price comes back without leading
// blanks and can follow a caption directly.
std::string priceText(const Decimal& price, int decimals, int width) {
    return trimmed(cp950::padLeft(price.toString(decimals), width));
}

// The alias is copied from the globals straight after the temporary name is made, before a later
// call can change it. The caller gets this alias and has to erase the table itself. Member columns
// take their widths from the settings, so the table must be made with the same settings that later
// fill and print it; goods columns have fixed widths.
std::string labelTable(db::DataSession& s, LabelKind kind, const LabelSettings& set, const core::Tell& tell) {
    const std::string path = core::tempfile('F');
    const std::string alias = core::globals()._xalias;
    auto c = [](const char* n, int w) { return std::string(n) + " C(" + std::to_string(w) + ")"; };
    if (kind == LabelKind::Members)
        core::createdbf(s, path,
                        {c("ctmno", 10), c("ctmname", set.nameLen), c("gbarcode", set.barcodeLen),
                         c("vipno", set.thirdLen), "nw N(4,0)", "pnw C(4)"},
                        tell);
    else
        core::createdbf(s, path,
                        {"goodno C(20)", "goodname C(98)", "gbarcode C(25)", "listprice N(14,4)", "nw N(4,0)",
                         "pnw C(4)"},
                        tell);
    return alias;
}

// The upper bounds always apply, while the lower bounds for salesperson and date are added only
// when given. A record whose salesno or datadate is NULL fails the comparison in SQL and is not
// selected.
long long selectMemberLabels(db::DataSession& s, const std::string& work, const MemberLabelFilter& f,
                             const LabelSettings& set, long long copies) {
    db::Sql sql(
        R"(SELECT "ctmno", "ctmname", "vipno"
           FROM "CTM"
           WHERE "_del" = 0 AND "ctmno" >= ? AND "ctmno" <= ? AND "salesno" <= ? AND "datadate" <= ?)");
    db::SqlParams p = {cp950::fit(f.from, 10), cp950::fit(f.to, 10), cp950::fit(f.salesTo, 10),
                       f.dateTo.toIso()};
    // Each optional condition adds its text and its parameter in the same step. The parameters are
    // matched to the question marks by position, so a new condition must keep both in the same
    // order.
    if (!trimmed(f.salesFrom).empty()) {
        sql += R"( AND "salesno" >= ?)";
        p.emplace_back(cp950::fit(f.salesFrom, 10));
    }
    if (!f.dateFrom.isEmpty()) {
        sql += R"( AND "datadate" >= ?)";
        p.emplace_back(f.dateFrom.toIso());
    }
    // The category has to match exactly once its trailing blanks are gone, while the area further
    // down matches when it is merely contained in the field.
    if (!trimmed(f.ctmkname).empty()) {
        sql += R"( AND "ctmkname" = ?)";
        p.emplace_back(std::string(cp950::rtrim(f.ctmkname)));
    }
    if (!trimmed(f.area).empty()) {
        const auto c = db::contains(db::Sql(R"("crareano")"), trimmed(f.area));
        sql += db::Sql(" AND ") + c.sql;
        p.insert(p.end(), c.params.begin(), c.params.end());
    }
    sql += R"( ORDER BY "_recno")";
    // The selected table is remembered here and selected again at the end if it is still open, so
    // the caller's position in its own tables is not disturbed by the query.
    const std::string before = s.selected();
    db::Cursor& hits = s.query(sql, p, "labelsel");
    db::Cursor& w = s.at(work);
    long long n = 0;
    hits.scan([&](db::Cursor& h) {
        const std::string no = h.str("ctmno"), card = h.str("vipno");
        w.appendBlank();
        w.replace("ctmno", db::Value(no));
        w.replace("ctmname", db::Value(cp950::fit(h.str("ctmname"), set.nameLen)));
        // The barcode source is settled here for members: the member number for '0', otherwise the
        // card number. It is trimmed before it is fitted to the barcode length, so blanks from the
        // column do not use up that length. For goods the same choice is made later, in
        // prepareLabelRows.
        w.replace("gbarcode", db::Value(cp950::fit(trimmed(set.source == '0' ? no : card), set.barcodeLen)));
        w.replace("vipno", db::Value(cp950::fit(card, set.thirdLen)));
        // Every row starts with the same number of copies; the copies window can then change it
        // row by row.
        w.replace("nw", db::Value(Decimal(copies)));
        ++n;
        return true;
    });
    s.close("labelsel");
    w.goTop();
    if (!before.empty() && s.used(before)) s.select(before);
    return n;
}

long long selectGoodsLabels(db::DataSession& s, const std::string& work, const GoodsLabelFilter& f,
                            long long copies) {
    const std::string before = s.selected();
    db::Cursor& hits = s.query(
        R"(SELECT "goodno", "goodname", "gbarcode", "kindno", "listprice"
           FROM "GOODS"
           WHERE "_del" = 0 AND "goodno" >= ? AND "goodno" <= ?
           ORDER BY "_recno")",
        {cp950::fit(f.from, 20), cp950::fit(f.to, 20)}, "labelsel");
    const long long n = hits.recCount();
    db::Cursor& w = s.at(work);
    const std::string kind = trimmed(f.kindno);
    hits.scan([&](db::Cursor& h) {
        // The category is compared here and not in the SQL, with blanks trimmed on both sides. A
        // blank category in the filter lets every goods record of the range through. Returning
        // true only moves the scan on to the next record.
        if (!kind.empty() && trimmed(h.str("kindno")) != kind) return true;
        w.appendBlank();
        w.replace("goodno", h.value("goodno"));
        w.replace("goodname", h.value("goodname"));
        // The goods' own barcode is stored whatever the source setting says; prepareLabelRows
        // replaces it with the goods number when the source is '0'.
        w.replace("gbarcode", h.value("gbarcode"));
        w.replace("listprice", h.value("listprice"));
        w.replace("nw", db::Value(Decimal(copies)));
        return true;
    });
    s.close("labelsel");
    w.goTop();
    if (!before.empty() && s.used(before)) s.select(before);
    return n;
}

// The CUPS printer is built once and kept for the life of the program. A printer set through
// setLabelPrinter goes before it, for the Godex driver and for site programs alike, since both ask
// here at the time of printing.
device::RawPrinter& labelPrinter() {
    static device::CupsRawPrinter cups;
    return g_labelPrinter ? *g_labelPrinter : cups;
}

// Passing null brings back the CUPS printer.
void setLabelPrinter(device::RawPrinter* p) {
    g_labelPrinter = p;
}

// Runs before the rows are read by the drivers or by a site program. A row without a number is
// deleted and not looked at further. For goods with source '0' the number, at most 20 long, fits
// the 25 of the barcode column. Members need no such step because selectMemberLabels has already
// chosen their barcode. A second run over the same table changes nothing more.
void prepareLabelRows(db::DataSession& s, const std::string& work, LabelKind kind, const LabelSettings& set) {
    const bool members = kind == LabelKind::Members;
    s.at(work).scan([&](db::Cursor& c) {
        if (trimmed(c.str(members ? "ctmno" : "goodno")).empty())
            c.deleteRow();
        else if (!members && set.source == '0')
            c.replace("gbarcode", c.value("goodno"));
        return true;
    });
}

// The same name is used to run the program and to open it for editing in adjustClick, so both act
// on one file.
QString labelProgram(LabelKind kind) {
    return kind == LabelKind::Members ? "plabelsetc" : "plabelset";
}

// The default programs are installed before the lookup, so a site that has none of its own still
// finds one where a default exists. A program that is not found and a program that fails give
// different refusals, both with its path; the second adds the description of the error.
core::Reply runLabelProgram(db::DataSession& s, const QString& name, const std::string& alias,
                            const QVariantMap& variables, const core::Tell& tell) {
    core::installDefaultPrograms(core::programFolder());
    const LabelSettings set = LabelSettings::read();
    // An empty alias, or one that is not open, is allowed: the program then runs without rows. The
    // context only points at this object, so it has to live until the run is over.
    std::optional<script::TableRows> rows;
    if (!alias.empty() && s.used(alias)) {
        rows.emplace(s.at(alias));
        s.at(alias).goTop();
    }
    script::ScriptContext ctx;
    ctx.rows = rows ? &*rows : nullptr;
    ctx.variables = variables;
    ctx.printer = &labelPrinter();
    ctx.printerName = set.printer;
    const core::SiteProgramRun run = core::runSiteProgram(name, ctx, tell);
    if (!run.found)
        return core::Reply::no(core::Outcome::warning(("程序檔:" + run.path + " 未建立!").toStdString()));
    if (run.result.ok) return core::Reply::yes();
    return core::Reply::no(core::Outcome::warning(
        ("條碼列印程式" + run.path + "執行錯誤,標籤未印出:" + run.result.describe()).toStdString()));
}

namespace {

// One label as the drivers print it, read from a row of the work table.
struct LabelRow {
    // For members, number holds the member number when the source is '0' and the card number
    // otherwise; card is always the card number. Goods leave card empty, and members leave price
    // at its default.
    std::string name, barcode, number, card, pnw;
    Decimal price;
    long long copies = 0;
};

// The rows in table order; each row's copies text goes into its pnw column on the way.
std::vector<LabelRow> readLabelRows(db::Cursor& w, bool members, const LabelSettings& set) {
    std::vector<LabelRow> rows;
    w.scan([&](db::Cursor& c) {
        LabelRow r;
        r.copies = c.num("nw").toInt();
        r.pnw = copiesText(r.copies);
        // The copies text is also stored in the table because the preview of driver '0' is given
        // the table and not these rows.
        c.replace("pnw", db::Value(r.pnw));
        if (members) {
            r.name = c.str("ctmname");
            r.barcode = c.str("gbarcode");
            r.card = c.str("vipno");
            r.number = set.source == '0' ? c.str("ctmno") : r.card;
        } else {
            r.name = c.str("goodname");
            r.barcode = c.str("gbarcode");
            r.number = c.str("goodno");
            r.price = c.num("listprice");
        }
        rows.push_back(r);
        return true;
    });
    return rows;
}

// Texts are converted to code page 950 only when a whole file or job is complete. The SATO file,
// the CSV file and the Godex job pass through here; calls to a printer's library get their texts
// unconverted.
std::string encodeLabels(const std::string& t) {
    return cp950::toCp950(t);
}

// The report-engine layout, in preview; one label a row.
void previewLabelLayout(db::DataSession& s, const std::string& work, bool members) {
    // The report works on the selected table, so the work table is selected and set to its first
    // row before the report starts.
    s.select(work);
    s.at(work).goTop();
    int nTotpage = -1;
    ui::xReport2(s, 2, members ? "lplabelg3" : "lplabelg2", 0, 0, QString(), nTotpage);
}

// The SATO program over a fixed-width file.
void runSatoProgram(const std::vector<LabelRow>& rows, bool members, const LabelSettings& set,
                    const std::filesystem::path& temp, LabelOutput& out) {
    std::string text;
    for (const LabelRow& r : rows) {
        // Each record is a line of fixed fields without separators, so widths and order must agree
        // with what the receiving program expects. With a name length of 20, a barcode length of
        // 10 and source '0', a member line is 20 + 10 + 10 + 4 = 44 columns. A goods line is
        // always 25 + 98 + 14 + 4 = 141.
        if (members)
            text += cp950::pad(r.name, set.nameLen) + cp950::pad(r.barcode, set.barcodeLen) +
                    cp950::pad(r.number, set.source == '0' ? 10 : set.thirdLen) + r.pnw;
        else
            text += cp950::pad(r.barcode, 25) + cp950::pad(r.name, 98) +
                    cp950::padLeft(r.price.toString(4), 14) + r.pnw;
        text += "\r\n";
    }
    out.file = (temp / "barcode.txt").string();
    // The file must be complete before the program starts, as its path is handed over as an
    // argument. The program runs detached and nobody waits for it, so the file has to remain in
    // place afterwards. The warning covers only a program that could not be started, not what it
    // does later.
    files::writePrivateFile(out.file, encodeLabels(text));
    if (!QProcess::startDetached("HTCLE", {"GLABEL.INI", QString::fromStdString(out.file)}))
        out.said = core::Outcome::warning("條碼列印程式HTCLE無法執行!");
}

// A CSV file for another program: every text in double quotes, through the one cell writer, so a
// name that begins like a formula stays text when a spreadsheet opens the file.
void writeLabelCsv(const std::vector<LabelRow>& rows, bool members, const LabelSettings& set,
                   const std::filesystem::path& temp, LabelOutput& out) {
    // Table columns may carry trailing blanks, which are cut here so that they do not end up
    // inside the quotes.
    auto q = [](const std::string& t) {
        return csv::cell(std::string(cp950::rtrim(t)), true, csv::Quoting::Always);
    };
    // The third member heading follows the same source test that filled the row's number in
    // readLabelRows. If one test changes, the other must too, or the heading would name the wrong
    // column.
    std::string text = members
                           ? "ctmname,gbarcode," + std::string(set.source == '0' ? "ctmno" : "vipno") + ",pnw"
                           : "gbarcode,goodname,listprice,pnw";
    text += "\r\n";
    for (const LabelRow& r : rows) {
        if (members)
            text += csv::row({q(r.name), q(r.barcode), q(r.number), q(r.pnw)});
        else
            text += csv::row({q(r.barcode), q(r.name), csv::cell(r.price.toString(4), false), q(r.pnw)});
        text += "\r\n";
    }
    out.file = (temp / "barcode.CSV").string();
    files::writePrivateFile(out.file, encodeLabels(text));
    // This flag makes the window tell the user the file name. The SATO driver also sets a file
    // name but leaves the flag off, because there the file is only a means to start the program.
    out.written = true;
}

// The refusal of a label print with no printer named, and where it is named.
core::Outcome printerUnset() {
    return settings::withSettingPlace(core::Outcome::warning("參數設定之條碼機名稱位設定!"),
                                      settings::named::labelPrinter);
}

// Godex: its command language, raw to the named printer.
void printGodex(const std::vector<LabelRow>& rows, bool members, const LabelSettings& set, LabelOutput& out) {
    // Without a printer name nothing is built or sent, and the user is told which setting to fill
    // in.
    if (set.printer.empty()) {
        out.said = printerUnset();
        return;
    }
    std::string job;
    auto cmd = [&job](const std::string& c) { job += c + "\r\n"; };
    // Texts in the printer's TrueType font command: position, height and the text.
    auto textOut = [&](int x, int y, int h, const std::string& t) {
        cmd("AT," + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(h) + "," +
            std::to_string(h) + ",0,0,0,0," + trimmed(t));
    };
    const std::string price = "售價";
    // All labels are collected into one job. Each row repeats the printer setup and opens its own
    // label with ^L; the text and barcode commands must come after that and before the closing E.
    for (const LabelRow& r : rows) {
        for (const char* c : {"^Q30,3", "^W50", "^H10", "^S4", "^AT", "^C1", "^R0", "~Q+0", "^O0", "^D0",
                              "^E12", "~R200", "^L"})
            cmd(c);
        // The printer makes the copies itself from this number, so a row is sent once however many
        // labels it asks for.
        cmd("^P" + std::to_string(r.copies));
        if (members) {
            textOut(24, 94, 28, r.name);
            cmd("BA,26,126,2,4,58,0,1," + trimmed(r.barcode));
            textOut(28, 60, 28, r.number);
        } else {
            cmd("BA,24,126,2,4,58,0,1," + trimmed(r.barcode));
            textOut(26, 94, 28, r.name);
            textOut(24, 60, 28, r.number);
            textOut(218, 26, 28, price + priceText(r.price, set.priceDecimals, 10));
        }
        cmd("E");
    }
    // The bytes are kept in the result even when printing fails or there are no rows. With no rows
    // the printer is not called at all, so an empty job gives no warning.
    out.bytes = encodeLabels(job);
    std::string error;
    if (!rows.empty() && !labelPrinter().print(set.printer, out.bytes, &error))
        out.said = core::Outcome::warning("條碼機無法列印:" + error);
}

// The calls a printer's own library takes, with the texts as its templates want them.
struct LibraryCalls {
    // A small helper that lets the drivers write library calls almost as the library names them,
    // with every argument as text. It holds a pointer and a reference to things it does not own,
    // so it may live only as long as the print it was made for.
    device::LabelLibrary* lib;
    bool members;
    const LabelSettings& set;
    const std::string sale = "售價";

    void operator()(std::string f, std::vector<std::string> a = {}) const {
        lib->call({std::move(f), std::move(a)});
    }
    static std::string num(long long n) { return std::to_string(n); }
    // The text is cut to the length first and trimmed after, so blanks at the front count towards
    // the length.
    static std::string cutTrim(const std::string& t, int n) { return trimmed(cp950::cut(t, n)); }
    // The card number keeps the blanks of its column (not on TSC); other texts go trimmed.
    std::string numberOf(const LabelRow& r, bool keepBlanks) const {
        if (!members) return trimmed(r.number);
        // With a length of 10, the card "A123" goes to Argox as "A123" and six blanks, but to TSC
        // as plain "A123".
        if (set.source == '1') return keepBlanks ? cp950::pad(r.card, set.thirdLen) : trimmed(r.card);
        return trimmed(r.number);
    }
    // The width depends on the driver: Argox and TSC ask for 10, while LabelView and b-PAC pass
    // the third length of the settings, which for members is the card length.
    std::string price(const LabelRow& r, int width) const {
        return priceText(r.price, set.priceDecimals, width);
    }
};

// The document and its template are opened once and used for all rows. Each row overwrites the
// template's fields and is then printed with its own copies, so the fields must be set before
// PrintLabel, and Release comes last.
void printLabelView(const LibraryCalls& call, const std::vector<LabelRow>& rows) {
    const LabelSettings& set = call.set;
    call("CreateObject", {"Lblvw.Document"});
    call("Open", {(core::globals().workDir / "rpt" / "glabel.lbl").string(), "true"});
    call("LabelFields");
    for (const LabelRow& r : rows) {
        call("LabelFields.Item.Value", {"gbarcode", call.cutTrim(r.barcode, set.barcodeLen)});
        // The template has separate fields for member number and card number, and only the one
        // that matches the source is filled. The values keep the blanks up to their width, unlike
        // the barcode above.
        if (call.members && set.source == '0')
            call("LabelFields.Item.Value", {"ctmno", cp950::pad(r.number, 10)});
        else if (call.members)
            call("LabelFields.Item.Value", {"vipno", cp950::pad(r.card, set.thirdLen)});
        else {
            call("LabelFields.Item.Value", {"goodname", call.cutTrim(r.name, set.nameLen)});
            call("LabelFields.Item.Value", {"listprice", call.price(r, set.thirdLen)});
        }
        call("PrintLabel", {call.num(r.copies)});
    }
    call("Release");
}

// All rows go between A_CreatePrn and A_ClosePrn. For each row the texts and the barcode are
// placed first, and A_Print_Out then prints them with the row's copies.
void printArgox(const LibraryCalls& call, const std::vector<LabelRow>& rows) {
    call("A_CreatePrn", {"1", "bacode.prn"});
    call("A_Set_Darkness", {"10"});
    // Each text on one label has its own id, and the ids are used again for the next row.
    auto text = [&](const char* x, const char* y, const char* h, const char* id, const std::string& t) {
        call("A_Prn_Text_TrueType", {x, y, h, "Arial", "1", "10", "0", "0", "0", id, t, "1"});
    };
    auto barcode = [&](const std::string& b) {
        call("A_Prn_Barcode", {"10", "22", "1", "65", "2", "6", "30", "78", "0", trimmed(b)});
    };
    for (const LabelRow& r : rows) {
        if (call.members) {
            text("8", "1", "20", "AB3", trimmed(r.name));
            barcode(r.barcode);
            text("8", "9", "25", "AB2", call.numberOf(r, true));
        } else {
            // The price with its Chinese caption uses the _W form of the call. That form takes one
            // argument more than the text helper passes, so it is written out here.
            call("A_Prn_Text_TrueType_W", {"60", "62", "25", "11", "Arial", "1", "10", "0", "0", "0", "AB1",
                                           call.sale + call.price(r, 10), "1"});
            text("8", "9", "25", "AB2", trimmed(r.number));
            text("8", "1", "20", "AB3", trimmed(r.name));
            barcode(r.barcode);
        }
        call("A_Print_Out", {"1", "1", call.num(r.copies), "1"});
    }
    call("A_ClosePrn");
}

// The port is opened on the printer named in the settings, which is why printThroughLibrary
// insists on a name for this driver. It is closed only after the last label.
void printTsc(const LibraryCalls& call, const std::vector<LabelRow>& rows) {
    call("openport", {call.set.printer});
    auto font = [&](const char* x, const char* y, const char* h, const char* face, const std::string& t) {
        call("windowsfont", {x, y, h, "0", "0", "0", face, t});
    };
    for (const LabelRow& r : rows) {
        if (call.members) {
            call("setup", {"50", "30", "2", "10", "0", "0", "0"});
            // The printer keeps what was drawn in its buffer, so the buffer is cleared before each
            // label; otherwise the texts of the previous row would be printed over the new one.
            call("clearbuffer");
            font("24", "96", "50", "細明體", trimmed(r.name));
            call("barcode", {"26", "126", "39", "80", "1", "0", "2", "4", trimmed(r.barcode)});
            font("28", "60", "50", "細明體", call.numberOf(r, false));
        } else {
            call("setup", {"32", "25", "2", "10", "0", "2", "0"});
            call("clearbuffer");
            call("barcode", {"25", "25", "128", "60", "1", "0", "1", "2", trimmed(r.barcode)});
            font("25", "105", "25", "細明體", trimmed(r.name));
            font("25", "0", "25", "Arial", trimmed(r.number));
            font("25", "130", "25", "Arial", call.sale + call.price(r, 10));
        }
        call("printlabel", {"1", call.num(r.copies)});
    }
    call("closeport");
}

// Brother b-PAC, one template for members and goods.
void printBpac(const LibraryCalls& call, const std::vector<LabelRow>& rows) {
    // The print is opened once, each row is added with its own copies, and EndPrint, Close and
    // Release follow in that order after the last row.
    const LabelSettings& set = call.set;
    call("CreateObject", {"bpac.Document"});
    call("Open", {(core::globals().workDir / "rpt" / "lplabelg3.lbx").string()});
    call("StartPrint", {"", "16"});
    for (const LabelRow& r : rows) {
        const std::string b = call.cutTrim(r.barcode, set.barcodeLen);
        call("GetObject.Text", {"gbarcode", b});
        // The template has two objects for the barcode value, and both must get the same text or
        // the label would contradict itself.
        call("GetObject.Text", {"gbarcodec", b});
        if (call.members) {
            call("GetObject.Text", {"ctmname", call.cutTrim(r.name, set.nameLen)});
            // The card number goes here whichever source is set; only the barcode follows the
            // source.
            call("GetObject.Text", {"vipno", cp950::pad(r.card, set.thirdLen)});
        } else {
            call("GetObject.Text", {"goodname", call.cutTrim(r.name, set.nameLen)});
            call("GetObject.Text", {"listprice", call.price(r, set.thirdLen)});
        }
        call("PrintOut", {call.num(r.copies), "16"});
    }
    call("EndPrint");
    call("Close");
    call("Release");
}

// The printers' own libraries and document objects (drivers '1', '3', '6', '7').
core::Outcome printThroughLibrary(const std::vector<LabelRow>& rows, bool members, const LabelSettings& set) {
    static const char* names[] = {"", "LabelView", "", "Argox", "", "", "TSC", "b-PAC"};
    static const char* captions[] = {"", "LabelView", "",         "Argox(os-214)",
                                     "", "",          "TSC(TTP)", "Brother QL500"};
    // The driver character is the index into both tables: '6' gives 6 and so "TSC". Their empty
    // entries keep the positions right for drivers that do not come here. The tables end at 7, so
    // only the drivers let through by the switch in printLabels may be passed.
    const int d = set.driver - '0';
    // Of the drivers handled here only TSC opens its port by the printer's name, so only TSC needs
    // the name to be set.
    if (set.driver == '6' && set.printer.empty()) return printerUnset();
    // Null means this workstation has no such library. The user is then told which one is missing
    // and nothing is printed.
    device::LabelLibrary* lib = device::labelLibrary(names[d]);
    if (!lib)
        return core::Outcome::warning(std::string("此工作站無") + captions[d] +
                                      "的列印程式庫,請改用其他服務程式!");
    const LibraryCalls call{lib, members, set};
    if (set.driver == '1')
        printLabelView(call, rows);
    else if (set.driver == '3')
        printArgox(call, rows);
    else if (set.driver == '6')
        printTsc(call, rows);
    else
        printBpac(call, rows);
    return {};
}

}  // namespace

// The caller selects the driver through the settings and gets back what happened: a message, a
// file name or the bytes sent, depending on the driver. The work table is changed on the way but
// not erased here.
LabelOutput printLabels(db::DataSession& s, const std::string& work, LabelKind kind,
                        const LabelSettings& set) {
    LabelOutput out;
    const bool members = kind == LabelKind::Members;
    // Rows the copies window left without a number go; goods numbers become barcodes for source '0'.
    prepareLabelRows(s, work, kind, set);
    // Reading comes after preparing, so that deleted rows are left out and the goods numbers are
    // already in the barcode field.
    const std::vector<LabelRow> rows = readLabelRows(s.at(work), members, set);
    const std::filesystem::path temp = core::globals().tempDir();
    // The folder is needed by the two drivers that write files. A folder that already exists is no
    // error, and this form of the call reports a failure without throwing.
    std::error_code ec;
    std::filesystem::create_directories(temp, ec);
    switch (set.driver) {
        case '0':
            previewLabelLayout(s, work, members);
            break;
        case '2':
            runSatoProgram(rows, members, set, temp, out);
            break;
        case '5':
            writeLabelCsv(rows, members, set, temp, out);
            break;
        case '4':
            printGodex(rows, members, set, out);
            break;
        case '1':
        case '3':
        case '6':
        case '7':
            out.said = printThroughLibrary(rows, members, set);
            break;
        // These settings are accepted and print nothing; the result stays empty, without a
        // warning.
        default:  // '8', '9': no driver
            break;
    }
    return out;
}

// Runs as a modal window and answers true only for the confirm button; cancelling or closing it
// any other way leaves the answer false. The buttons change a local variable by reference, which
// works because the window is finished before the function returns.
bool labelCopies(db::DataSession& s, LabelKind kind, QWidget* parent) {
    const bool members = kind == LabelKind::Members;
    ui::StdForms w(members ? "plabbroc2" : "plabbrog2", parent, &s);
    w.setWindowTitle(members ? "會員條碼列印數量" : "商品條碼列印數量");
    w.pcondflag = 3;
    auto* lay = new QVBoxLayout(w.Form1());
    auto* grid = new ui::XBrowse(w.Form1(), "xbrowse1");
    // The grid shows whatever table is selected at this moment, so the caller must select the work
    // table first, as print does.
    grid->pbrowselect = QString::fromStdString(s.selected());
    grid->pkeepnumbers = true;
    if (members)
        grid->bind({{"會員代號", "ctmno", 120},
                    {"會員名稱", "ctmname", 240},
                    {"條碼", "gbarcode", 200},
                    {"識別卡號", "vipno", 160},
                    {"列印數量", "nw", 100}});
    else
        grid->bind({{"貨品代號", "goodno", 160},
                    {"貨品名稱", "goodname", 280},
                    {"條碼", "gbarcode", 180},
                    {"售價", "listprice", 100},
                    {"列印數量", "nw", 100}});
    lay->addWidget(grid, 1);
    auto* pics = new QHBoxLayout;
    pics->addStretch(1);
    bool ok = false;
    QPushButton* okBtn = ui::touchButton(w.Form1(), "iok", "確定", 110, 56);
    QPushButton* cancel = ui::touchButton(w.Form1(), "icancel", "取消", 110, 56);
    QObject::connect(okBtn, &QPushButton::clicked, &w, [&] {
        // Input still pending in the grid is committed before the window closes, because
        // printLabels takes the copies from the table. After a cancel this does not matter, as
        // print erases the table without printing.
        w.commitPendingInput();
        ok = true;
        w.done(QDialog::Accepted);
    });
    QObject::connect(cancel, &QPushButton::clicked, &w, [&] { w.done(QDialog::Rejected); });
    pics->addWidget(okBtn);
    pics->addWidget(cancel);
    lay->addLayout(pics);
    w.resize(960, 600);
    w.run();
    return ok;
}

// ---- the windows

LabelWindow::LabelWindow(LabelKind k, db::DataSession& s, QWidget* parent)
    : MemberRangeWindow(k == LabelKind::Members ? "plabelctm" : "plabelg2",
                        k == LabelKind::Members ? "會員條碼列印" : "商品條碼列印", s, parent, true),
      kind(k) {
    const bool members = kind == LabelKind::Members;
    setWindowTitle(members ? "會員條碼列印" : "商品條碼列印");
    // The range window's own print bar is hidden because this window places its own buttons below
    // the fields.
    printBar->hide();
    auto* grid = criteria();
    auto box = [this, grid](const char* name, const char* cap, int row) {
        auto* l = new QLabel(cap, Form1());
        ui::setPixelFont(l, 20);
        grid->addWidget(l, row, 0);
        auto* b = new ui::STextBox(Form1(), name);
        b->setMinimumWidth(240);
        grid->addWidget(b, row, 1);
        ui::trackKeyboardInput(*this, b, cap);
        return b;
    };
    if (members) {
        // The table is opened only if the session does not have it yet, as the salesperson lookup
        // refers to it by this alias and order.
        if (!session().used("sales")) session().use("SALES", "sales").setOrder("salesn");
        session().select("ctm");
        QPushButton *from = nullptr, *to = nullptr;
        sales =
            addRange("pchoice_w2", "業務代號 從", ui::keyLookup("seeksales", "sales", "salesno", "salesn"), 1,
                     &from, &to, [this] { return staff::seeksales(session(), QString(20, ' '), this); });
        sales->xbeginno->pdispvalue = 0;
        sales->xendno->pdispvalue = 2;
        // The range starts without a first date and ends today. An empty first date adds no lower
        // bound to the selection.
        dates = new DateRange(Form1(), "建檔日期 從", Date(), core::globals()._xtoday);
        grid->addWidget(dates, 2, 0, 1, 3);
        category = box("ctmkname", "客戶類別", 3);
        area = box("crareano", "區 域 別", 4);
    } else {
        if (!session().used("goods")) {
            session().use("GOODS", "goods").setOrder("goodn");
            // Remembered so that the destructor closes the goods table only when this window
            // opened it; a table the caller already had open stays open.
            ownsGoods_ = true;
        }
        range->Slabel1->setCaption("貨品代號 從");
        // The base class built these two boxes for member numbers. Only the lookup part of each is
        // replaced by the goods lookup; everything else about the boxes stays as it was.
        for (ui::BGetKey* b : {range->xbeginno, range->xendno})
            static_cast<ui::KeyLookupOptions&>(*b) = inventory::goodsKey();
        range->xbeginno->pdispvalue = 1;
        range->xendno->pdispvalue = 2;
        pickKey = [this] { return inventory::seekgood(session(), QString(20, ' '), this); };
        category = box("kindno", "貨品類別", 3);
        category->setMaxLength(20);
    }
    categoryPic = ui::touchButton(Form1(), "kindpic", "查", 80, 44);
    grid->addWidget(categoryPic, 3, 2, Qt::AlignLeft);
    copies = box("copies", "列印數量", 5);
    copies->setText("1");
    copies->setMinimumWidth(100);
    auto* pics = new QHBoxLayout;
    printPic = ui::touchButton(Form1(), "printpic", members ? "列印" : "條碼列印", 120, 56);
    layoutBtn = ui::touchButton(Form1(), "layoutbtn", "報表格式", 120, 56);
    adjustPic = ui::touchButton(Form1(), "adjustpic", "程序調整", 120, 56);
    quitPic = ui::touchButton(Form1(), "quitpic", members ? "離開" : "結束離開", 120, 56);
    for (auto* b : {printPic, layoutBtn, adjustPic, quitPic}) pics->addWidget(b);
    pics->addStretch(1);
    grid->addLayout(pics, 6, 0, 1, 3);
    connect(printPic, &QPushButton::clicked, this, &LabelWindow::print);
    connect(layoutBtn, &QPushButton::clicked, this, &LabelWindow::layoutClick);
    connect(adjustPic, &QPushButton::clicked, this, &LabelWindow::adjustClick);
    connect(categoryPic, &QPushButton::clicked, this, &LabelWindow::categoryClick);
    connect(quitPic, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // The copies window is held as a replaceable function. If it is emptied, print treats that
    // like a cancel and prints nothing.
    copiesWindow = [this] { return labelCopies(session(), kind, this); };
    resize(900, 600);
}

LabelWindow::~LabelWindow() {
    // The table may have been closed by other code in the meantime, so it is checked before it is
    // closed.
    if (ownsGoods_ && session().used("goods")) session().close("goods");
}

void LabelWindow::categoryClick() {
    db::DataSession& s = session();
    const std::string before = s.selected();
    const bool members = kind == LabelKind::Members;
    db::Cursor& c = members ? s.query(
                                  R"(SELECT DISTINCT "ctmkname"
                                     FROM "CTM"
                                     WHERE "_del" = 0 AND trim(COALESCE("ctmkname", '')) <> ''
                                     ORDER BY 1)",
                                  {}, "labelkinds", {{"ctmkname", db::C(20)}})
                            : s.query(
                                  R"(SELECT DISTINCT "kindno"
                                     FROM "GOODS"
                                     WHERE "_del" = 0 AND trim(COALESCE("kindno", '')) <> ''
                                     ORDER BY 1)",
                                  {}, "labelkinds", {{"kindno", db::C(25)}});
    // This asks whether the table holds any live record at all, not whether a category was found.
    // With records but no categories the pick window still opens, with an empty list.
    const bool any = s.query(members ? db::Sql(R"(SELECT 1 FROM "CTM" WHERE "_del" = 0 LIMIT 1)")
                                     : db::Sql(R"(SELECT 1 FROM "GOODS" WHERE "_del" = 0 LIMIT 1)"),
                             {}, "labelany")
                         .recCount() > 0;
    s.close("labelany");
    QString k;
    if (!any) {
        core::msgbox("S 查無資料");
    } else {
        // The category list is selected and set to its first row before the pick window opens, and
        // closed only once the choice is back.
        s.select("labelkinds");
        c.goTop();
        // A function set from outside goes first; otherwise members use the member list and goods
        // a general pick window over the same alias.
        k = pickCategory ? pickCategory()
            : members    ? lookMemberList(MemberList::Class, s, this)
                      : ui::openPickWindow("lookkind", {}, {this, category, QString(), 0, 0, "labelkinds"});
    }
    s.close("labelkinds");
    if (!before.empty() && s.used(before)) s.select(before);
    // A blank answer or the "not shown" answer leaves the box as it was, so cancelling does not
    // wipe a category already typed.
    if (!k.trimmed().isEmpty() && k != ui::kNoShow) category->typeText(k.trimmed());
    category->setFocus();
}

void LabelWindow::layoutClick() {
    // Only driver '0' prints through a report layout, so for the others there is nothing to edit.
    // The layout names below must be those that previewLabelLayout uses.
    if (LabelSettings::read().driver != '0') {
        core::msgbox("W服務程式採條碼字型者,才能使用!,請調整參數!");
        return;
    }
    core::msgbox("W採條碼字型者,因字型不同須自行依字型檔使用方法或由朔禾調整但須酌收費用!");
    ui::editReportLayout(kind == LabelKind::Members ? "lplabelg3" : "lplabelg2", this);
}

void LabelWindow::adjustClick() {
    if (!LabelSettings::read().siteProgram) {
        core::msgbox("W系統程序須調整為可修改模式,方能修改.請調整參數設定!");
        return;
    }
    // Installing the defaults first means that the file is normally there to edit. If there is
    // still none, the user is told so and the editor is not opened.
    core::installDefaultPrograms(core::programFolder());
    if (core::siteProgramFile(labelProgram(kind)).isEmpty()) {
        core::msgbox("S檔案不存在,執行預設程式!");
        return;
    }
    ui::editSiteScript(labelProgram(kind), "S檔案不存在,執行預設程式!(", this);
}

void LabelWindow::print() {
    // Input still being typed is committed first, because everything below reads the text of the
    // boxes.
    commitPendingInput();
    const LabelSettings set = LabelSettings::read();
    // The last result is cleared at the start, so after a cancel or an empty selection it does not
    // show the output of an earlier print.
    last = {};
    db::DataSession& s = session();
    const std::string before = s.selected();
    const std::string work = labelTable(s, kind, set, &ui::showOutcome);
    // Text that is not a number gives 0 copies; the rows are still selected, and the quantities
    // can be entered in the copies window.
    const long long n = copies->text().trimmed().toLongLong();
    long long found = 0;
    QVariantMap vars;
    if (kind == LabelKind::Members) {
        Date from, to;
        if (!dates->read(from, to)) {
            // The work table already exists here, so leaving early for unreadable dates must erase
            // it as well.
            core::erasetemp(s, work);
            return;
        }
        const MemberLabelFilter f{
            fromNo(), toNo(), sales->xbeginno->text().toStdString(), sales->xendno->text().toStdString(),
            from,     to,     category->text().toStdString(),        area->text().toStdString()};
        if (!set.siteProgram)
            found = selectMemberLabels(s, work, f, set, n);
        else {
            // The count is not needed, because the site program runs even when the selection is
            // empty.
            selectMemberLabels(s, work, f, set, n);
            auto date = [](const Date& d) {
                return d.isEmpty() ? QString() : QString::fromStdString(d.toIso());
            };
            // These names are what site programs read, so renaming one breaks programs already in
            // use. Dates go over as text, with an empty string for an empty date.
            vars = {{"cBctmno", QString::fromStdString(f.from)},
                    {"cEctmno", QString::fromStdString(f.to)},
                    {"cBsalesno", QString::fromStdString(f.salesFrom)},
                    {"cEsalesno", QString::fromStdString(f.salesTo)},
                    {"dBdatadate", date(f.dateFrom)},
                    {"dEdatadate", date(f.dateTo)},
                    {"cCtmkname", QString::fromStdString(f.ctmkname)},
                    {"cCrareano", QString::fromStdString(f.area)},
                    {"nCnamelen", set.nameLen},
                    {"nCardnolen", set.thirdLen}};
        }
    } else {
        const GoodsLabelFilter f{fromNo(), toNo(), category->text().toStdString()};
        found = selectGoodsLabels(s, work, f, n);
        vars = {{"cBgoodno", QString::fromStdString(f.from)},
                {"cEgoodno", QString::fromStdString(f.to)},
                {"cKindno", QString::fromStdString(f.kindno)},
                {"nGnamelen", set.nameLen},
                {"nListplen", set.thirdLen}};
    }
    if (set.siteProgram) {
        // The site's own program prints the selection (the rows as the built-in drivers would get
        // them, before any copies window) with the print routine's values.
        vars.insert(QVariantMap{{"nPcount", n},
                                {"nBartype", set.source == '1' ? 2 : 1},
                                {"nSertype", set.driver - '0' + 1},
                                {"nBarcodelen", set.barcodeLen},
                                {"cBarcode_Printer_name", QString::fromStdString(set.printer)},
                                {"cQtydec", QString::number(settings::quantityDecimals())},
                                {"cPridec", QString::number(settings::priceDecimals())},
                                {"cAmodec", QString::number(settings::amountDecimals())}});
        // The built-in drivers get this step inside printLabels, which is not called on this path,
        // so it has to be done here before the program sees the rows.
        prepareLabelRows(s, work, kind, set);
        s.select(work);
        if (const core::Reply ran = runLabelProgram(s, labelProgram(kind), work, vars, &ui::showOutcome);
            !ran)
            ui::showOutcome(ran.said);
    } else if (found == 0) {
        core::msgbox("W無此資料");
    } else {
        // The copies window binds its grid to the selected table, so this must come before it is
        // opened.
        s.select(work);
        s.at(work).goTop();
        if (copiesWindow && copiesWindow()) {
            last = printLabels(s, work, kind, set);
            if (last.written) ui::tellFileWritten("W轉檔完成,檔名:", QString::fromStdString(last.file));
            ui::showOutcome(last.said);
        }
    }
    // The table is erased after every kind of output, and only then is the earlier table selected
    // again, if it is still open.
    core::erasetemp(s, work);
    if (!before.empty() && s.used(before)) s.select(before);
}

void registerLabelWindows() {
    for (LabelKind k : {LabelKind::Members, LabelKind::Goods}) {
        const bool m = k == LabelKind::Members;
        // The names and titles are the same ones the window's constructor uses for each kind.
        ui::registerWindow(m ? "plabelctm" : "plabelg2", m ? "會員條碼列印" : "商品條碼列印",
                           [k](QWidget* parent, const QVariantList&) {
                               // The window works in the session of the form that opened it, and
                               // in the global session when there is no such form. The kind is
                               // captured by value, since the function is called long after the
                               // loop has ended.
                               ui::StdForms* f = ui::FrameworkControl::formSetOf(parent);
                               LabelWindow w(k, f ? f->session() : *core::globals().session, parent);
                               w.run();
                               return QVariant();
                           });
    }
}

}  // namespace hd::members
