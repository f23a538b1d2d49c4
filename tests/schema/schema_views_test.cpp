// The views of the schema at work on a real data file: one test for each family of views (seek
// lists, details that follow a master, template lists, read-only lists) and the sale's save across
// the databases LQ and HK.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/session.h"
#include "schema/schema.h"
#include "support/tempdir.h"

using namespace hd::db;

namespace {

struct Fresh {
    hdtest::TempDir dir;
    std::unique_ptr<Database> db = [this] {
        auto d = Database::open((dir / "data.db").string(), hd::schema::catalogue());
        d->createMissing();
        return d;
    }();
};

using Fields = std::vector<std::pair<std::string, Value>>;

// Writes rows straight into a table (no buffering); `deleted` marks them deleted as well.
void put(Database& db, const std::string& table, const std::vector<Fields>& rows, bool deleted = false) {
    DataSession w(db);
    Cursor& t = w.use(table);
    for (const Fields& row : rows) {
        ASSERT_TRUE(t.appendBlank()) << table;
        for (const auto& [f, v] : row) t.replace(f, v);
        if (deleted) t.deleteRow();
    }
}

std::vector<std::string> column(Cursor& c, const std::string& field) {
    std::vector<std::string> out;
    for (c.goTop(); !c.eof(); c.skip()) out.push_back(c.str(field));
    return out;
}

// Every live row of a table, each field as text, in record order.
std::vector<std::string> contents(Database& db, const std::string& table) {
    DataSession r(db);
    Cursor& t = r.use(table);
    std::vector<std::string> out;
    for (t.goTop(); !t.eof(); t.skip()) {
        std::string line;
        for (const Value& v : t.row()) line += v.text() + "|";
        out.push_back(line);
    }
    return out;
}

// The opening window's properties that "?thisformset.<name>" reads; both start empty.
struct FormSet {
    std::string pkeyvalue, pdispkey;
    void attach(DataSession& s) {
        s.setProperties([this](const std::string& n) -> std::optional<Value> {
            if (n == "pkeyvalue") return Value(pkeyvalue);
            if (n == "pdispkey") return Value(pdispkey);
            return std::nullopt;
        });
    }
};

using Rows = std::vector<std::string>;

// A seek view lists the rows whose key is at or after the start key, compared over the shorter
// side, in the view's order, with its fixed conditions; the start key is read when the view opens
// and when it is requeried, and at no other time.
TEST(SchemaViews, SeekViewsListFromTheStartKey) {
    Fresh f;
    Database& db = *f.db;
    put(db, "CTM", {{{"ctmno", "A001"}}, {{"ctmno", "B1"}}, {{"ctmno", "A002"}}, {{"ctmno", "C"}}, {{"ctmno", "B001"}}});
    put(db, "CTM", {{{"ctmno", "A003"}}}, /*deleted=*/true);
    put(db, "GOODS", {{{"goodno", "G1"}, {"stopmark", 1}, {"tmark", 1}},
                      {{"goodno", "G2"}, {"stopmark", 2}},
                      {{"goodno", "G3"}, {"tmark", 1}},
                      {{"goodno", "G4"}, {"tmark", 2}}});
    // Code page 950 puts 一 (A440) before 乙 (A441) before 丁 (A442); Unicode order would differ.
    put(db, "PHRASE", {{{"phmstno", "T1"}, {"phrasename", "丁"}},
                       {{"phmstno", "T2"}, {"phrasename", "乙"}},
                       {{"phmstno", "T0"}, {"phrasename", "zz"}},
                       {{"phmstno", "T2"}, {"phrasename", "一"}}});
    put(db, "RECPSEQ", {{{"tradeno", "R1"}, {"machno", "M1"}},
                        {{"tradeno", "R2"}, {"machno", "M2"}},
                        {{"tradeno", "R3"}, {"machno", "M1"}},
                        {{"tradeno", "R4"}}});
    put(db, "TICKET", {{{"ticketno", "T0010"}}, {{"ticketno", "T0001"}}, {{"ticketno", "T0002"}}});

    struct Case {
        const char* view;
        const char* field;  // the column compared
        std::string pkeyvalue, pdispkey;
        std::optional<std::string> machno;  // ?cMachno, padded as a station number is stored
        Rows rows;
    };
    const std::string blanks10(10, ' '), blanks20(20, ' ');
    const Case cases[] = {
        {"CTM_SV", "ctmno", "", "", {}, {"A001", "A002", "B001", "B1", "C"}},
        {"CTM_SV", "ctmno", blanks10, "", {}, {"A001", "A002", "B001", "B1", "C"}},
        {"CTM_SV", "ctmno", blanks20, "", {}, {"A001", "A002", "B001", "B1", "C"}},
        {"CTM_SV", "ctmno", "A002", "", {}, {"A002", "B001", "B1", "C"}},
        {"CTM_SV", "ctmno", "B", "", {}, {"B001", "B1", "C"}},
        {"CTM_SV", "ctmno", "B001      ", "", {}, {"B001", "B1", "C"}},
        {"CTM_SV", "ctmno", "B0015", "", {}, {"B1", "C"}},
        {"CTM_SV", "ctmno", "D", "", {}, {}},
        // stopmark 1 is never listed, not even from its own number; 2 is.
        {"GOODS_SV", "goodno", "G1", "", {}, {"G2", "G3", "G4"}},
        // Started from pdispkey; pkeyvalue does not count; the flag must be exactly 1.
        {"GOODST_SV", "goodno", "G3", "", {}, {"G1", "G3"}},
        {"GOODST_SV", "goodno", "", "G2", {}, {"G3"}},
        // Filtered by the group, ordered by the text.
        {"PHRASE_SV", "phrasename", "", "", {}, {"zz", "一", "乙", "丁"}},
        {"PHRASE_SV", "phrasename", "T1", "", {}, {"一", "乙", "丁"}},
        // One station's allocations; a blank station gives those of no station.
        {"RECPSEQ_SV2", "tradeno", "", "", "M1        ", {"R1", "R3"}},
        {"RECPSEQ_SV2", "tradeno", "R2", "", "M1        ", {"R3"}},
        {"RECPSEQ_SV2", "tradeno", "", "", blanks10, {"R4"}},
        // A view of HK.
        {"TICKET_SV", "ticketno", "T000", "", {}, {"T0001", "T0002", "T0010"}},
        {"TICKET_SV", "ticketno", "T0002", "", {}, {"T0002", "T0010"}},
        {"TICKET_SV", "ticketno", "T1", "", {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.view) + " from '" + k.pkeyvalue + "' / pdispkey '" + k.pdispkey + "'");
        DataSession s(db);
        FormSet form;
        form.attach(s);
        Cursor& v = s.use(k.view);  // opened while the form set still has its empty defaults
        const Rows opened = column(v, k.field);
        form.pkeyvalue = k.pkeyvalue;
        form.pdispkey = k.pdispkey;
        if (k.machno) s.setVariable("cMachno", Value(*k.machno));
        EXPECT_EQ(column(v, k.field), opened) << "changed before the requery";
        v.requery();
        EXPECT_EQ(column(v, k.field), k.rows);
    }
}

// A detail holds the lines whose parent key equals the master's current key over the whole width,
// read when it is requeried; a master past its end or on a new row selects the blank parent key.
TEST(SchemaViews, DetailViewFollowsItsMasterAtRequery) {
    Fresh f;
    Database& db = *f.db;
    put(db, "OUTP", {{{"tradeno", "S002"}}, {{"tradeno", "S001"}}, {{"tradeno", "S0010"}}});
    put(db, "OPITEM", {{{"tradeno", "S001"}, {"pkno", 1}, {"line_no", 2}, {"goodno", "b"}},
                       {{"tradeno", "S0010"}, {"pkno", 1}, {"line_no", 1}, {"goodno", "x"}},
                       {{"tradeno", "S001"}, {"pkno", 2}, {"line_no", 1}, {"goodno", "a"}},
                       {{"tradeno", "S002"}, {"pkno", 1}, {"line_no", 1}, {"goodno", "c"}},
                       {{"tradeno", ""}, {"pkno", 1}, {"line_no", 1}, {"goodno", "blank"}}});
    DataSession s(db);
    Cursor& outp = s.use("OUTP_V");
    outp.setBuffering(Buffering::Row);
    Cursor& items = s.use("OPITEM_V");
    items.setBuffering(Buffering::Table);
    EXPECT_EQ(column(outp, "tradeno"), (Rows{"S001", "S0010", "S002"}));
    outp.goTop();
    items.requery();

    struct Step {
        const char* what;
        std::function<void()> move;
        Rows before, after;  // the lines before and after the detail's requery
    };
    const Step steps[] = {
        {"first sale", [] {}, {"a", "b"}, {"a", "b"}},
        {"next sale", [&] { outp.skip(); }, {"a", "b"}, {"x"}},
        {"last sale", [&] { outp.skip(); }, {"x"}, {"c"}},
        {"past the end", [&] { outp.skip(); }, {"c"}, {"blank"}},
        {"back on a sale", [&] { outp.goTop(); }, {"blank"}, {"a", "b"}},
        {"new sale", [&] { outp.appendBlank(); }, {"a", "b"}, {"blank"}},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.move();
        EXPECT_EQ(column(items, "goodno"), st.before);
        items.requery();
        EXPECT_EQ(column(items, "goodno"), st.after);
    }
    outp.revert(false);
}

// Template lists hold only the rows their condition allows: DELIVERY_TV none at all, however many
// members there are, also after a requery and after rows were appended to the cursor.
TEST(SchemaViews, TemplateViewsHoldOnlyWhatTheirConditionAllows) {
    Fresh f;
    Database& db = *f.db;
    put(db, "CTM", {{{"ctmno", "A1"}, {"ctmname", "甲"}}, {{"ctmno", "A2"}}});
    put(db, "MSEARCHLOG", {{{"ctmno", "A1"}}, {{"ctmno", "!!!"}, {"ttime", "09:00"}}, {{"ctmno", "A2"}}});
    put(db, "WORDSET8", {{{"wdname1", "zero"}, {"line_no", 0}}, {{"wdname1", "three"}, {"line_no", 3}}});
    put(db, "CHKRECP", {{{"recpno", "AB00000001"}}, {{"recpno", "AB00000002"}}});
    struct Case {
        const char* view;
        const char* field;
        Rows rows;
    };
    const Case cases[] = {
        {"DELIVERY_TV", "ctmno", {}},
        {"MSEARCHLOG_TV", "ttime", {"09:00"}},
        {"WORDSET8_TV", "wdname1", {"three"}},
        {"CHKRECP_TV", "recpno", {"AB00000001", "AB00000002"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.view);
        DataSession s(db);
        Cursor& v = s.use(k.view);
        EXPECT_EQ(column(v, k.field), k.rows);
        v.requery();
        EXPECT_EQ(column(v, k.field), k.rows) << "after a requery";
    }
    // The delivery lookup fills the cursor with the members it finds; none of it reaches CTM, and
    // the next fill starts empty again.
    const Rows members = contents(db, "CTM");
    DataSession s(db);
    Cursor& d = s.use("DELIVERY_TV");
    ASSERT_TRUE(d.appendBlank());
    d.replace("ctmno", Value("A1"));
    d.replace("ctmname", Value("甲"));
    EXPECT_EQ(column(d, "ctmno"), (Rows{"A1"}));
    d.commit(true, true);
    EXPECT_EQ(contents(db, "CTM"), members);
    d.requery();
    EXPECT_EQ(d.recCount(), 0);
}

// Whatever a window changes in a view that sends no updates stays in its cursor: changed, deleted
// and appended rows, committed alone or in a transaction with others, never reach the table, and
// the next requery shows the table as it was. Among them views that flag their fields updatable.
TEST(SchemaViews, ReadOnlyViewsNeverWriteTheirEdits) {
    Fresh f;
    Database& db = *f.db;
    put(db, "CTM", {{{"ctmno", "A1"}, {"ctmname", "one"}}, {{"ctmno", "A2"}, {"ctmname", "two"}}});
    put(db, "ADDR", {{{"serno", "000001"}, {"name", "台北市"}}, {{"serno", "000002"}, {"name", "新北市"}}});
    put(db, "RSALC", {{{"tradeno", "V1"}, {"remark", "memo"}}, {{"tradeno", "V2"}}});
    put(db, "PREOUT", {{{"cashino", "P1"}, {"goodname2", "top-up"}}, {{"cashino", "P2"}}});
    put(db, "HOLIDAY", {{{"hmonth", "202612"}}, {{"hmonth", "202701"}}});
    struct Case {
        const char* view;
        const char* key;
        const char* other;  // a second field changed
    };
    const Case cases[] = {
        {"CTM_SV", "ctmno", "ctmname"},      // fields flagged updatable
        {"ADDR_SV", "serno", "name"},        // the address windows' scratch list
        {"RSALC_SV", "tradeno", "remark"},   // HK, flagged updatable, a memo changed
        {"PREOUT_SV", "cashino", "goodname2"},  // the field that keeps default properties
        {"HOLIDAY_SV", "hmonth", "imaxno"},  // HK, flagged updatable, not ordered
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.view);
        const std::string table = hd::schema::catalogue().view(k.view)->baseTable;
        const Rows stored = contents(db, table);
        DataSession s(db);
        FormSet form;
        form.attach(s);
        Cursor& v = s.use(k.view);
        const Rows listed = column(v, k.key);
        ASSERT_EQ(listed.size(), 2u);
        v.goTop();
        v.replace(k.key, Value("ZZZZZ"));
        v.replace(k.other, Value("changed"));
        v.skip();
        v.deleteRow();
        ASSERT_TRUE(v.appendBlank());
        v.replace(k.key, Value("NEW"));
        v.commit(true, true);
        ASSERT_TRUE(v.appendBlank());
        v.replace(k.key, Value("NEW2"));
        std::vector<Cursor*> one = {&v};
        s.saveTogether(one, true);
        EXPECT_EQ(contents(db, table), stored);
        v.requery();
        EXPECT_EQ(column(v, k.key), listed) << "after the requery";
    }
}

// The cashier's save: the sale's header, lines and ticket numbers through the views of LQ and the
// tickets of HK, in one transaction. A save that a candidate key refuses, whether in the first
// write (the sale number) or after the header was written (a line key), leaves every table as it
// was and every buffer pending, so that the corrected sale can be saved again, once.
TEST(SchemaViews, SaleSavesAcrossDatabasesAllOrNothing) {
    Fresh f;
    Database& db = *f.db;
    put(db, "OUTP", {{{"tradeno", "S001"}}});
    put(db, "TICKET", {{{"ticketno", "T0001"}}, {{"ticketno", "T0002"}}});
    const Rows outpBefore = contents(db, "OUTP"), ticketBefore = contents(db, "TICKET");

    DataSession s(db);
    Cursor& outp = s.use("OUTP_V");
    outp.setBuffering(Buffering::Row);
    Cursor& items = s.use("OPITEM_V");
    items.setBuffering(Buffering::Table);
    Cursor& tickets = s.use("OPITEMT_V");
    tickets.setBuffering(Buffering::Table);
    Cursor& ticket = s.use("TICKET");
    ticket.setBuffering(Buffering::Table);

    // A new sale: its blank number selects no lines and no tickets.
    ASSERT_TRUE(outp.appendBlank());
    items.requery();
    tickets.requery();
    EXPECT_EQ(items.recCount(), 0);
    EXPECT_EQ(tickets.recCount(), 0);
    outp.replace("ctmno", Value("M1"));
    for (int pk : {1, 2}) {
        ASSERT_TRUE(items.appendBlank());
        items.replace("pkno", Value(pk));
        items.replace("line_no", Value(pk));
        items.replace("goodno", Value(pk == 1 ? "G1" : "G2"));
        items.replace("tradeqty", Value(1));
    }
    ASSERT_TRUE(tickets.appendBlank());
    tickets.replace("ticketno", Value("T0001"));
    tickets.replace("goodno", Value("G9"));
    ASSERT_TRUE(ticket.locate([](Cursor& c) { return c.str("ticketno") == "T0001"; }));
    ticket.replace("ctmno", Value("M1"));

    // The checkout's number goes into the header, every line, every ticket row and the ticket.
    auto number = [&](const std::string& no) {
        outp.replace("tradeno", Value(no));
        for (items.goTop(); !items.eof(); items.skip()) items.replace("tradeno", Value(no));
        for (tickets.goTop(); !tickets.eof(); tickets.skip()) tickets.replace("tradeno", Value(no));
        ticket.replace("tradeno", Value(no));
    };
    auto secondLineKey = [&](int pk) {
        items.goBottom();
        items.replace("pkno", Value(pk));
    };
    struct Attempt {
        const char* what;
        std::function<void()> change;
        int refusedAt;  // the cursor whose commit is refused, -1 for none
    };
    const Attempt attempts[] = {
        {"the number of a stored sale", [&] { number("S001"); }, 0},
        {"two lines with one key", [&] {
             number("S002");
             secondLineKey(1);
         }, 1},
        {"corrected", [&] { secondLineKey(2); }, -1},
    };
    const std::vector<Cursor*> sale = {&outp, &items, &tickets, &ticket};
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.what);
        a.change();
        const std::vector<CommitResult> r = s.saveTogether(sale, true, {false, true, true, true});
        ASSERT_EQ(r.size(), sale.size());
        for (int i = 0; i < int(sale.size()); ++i) {
            if (i == a.refusedAt) {
                EXPECT_FALSE(r[i].ok) << sale[i]->alias();
                EXPECT_EQ(r[i].error, "duplicate key") << sale[i]->alias();
            } else if (a.refusedAt < 0 || i < a.refusedAt) {
                EXPECT_TRUE(r[i].ok) << sale[i]->alias() << ": " << r[i].error;
            }
        }
        if (a.refusedAt < 0) break;
        EXPECT_EQ(contents(db, "OUTP"), outpBefore);
        EXPECT_TRUE(contents(db, "OPITEM").empty());
        EXPECT_TRUE(contents(db, "OPITEMT").empty());
        EXPECT_EQ(contents(db, "TICKET"), ticketBefore);
        for (Cursor* c : sale) EXPECT_TRUE(c->hasChanges()) << c->alias() << ": buffer lost";
    }
    for (Cursor* c : sale) EXPECT_FALSE(c->hasChanges()) << c->alias() << ": still pending";

    // Stored once: the header, its two lines, its ticket row, and the ticket marked sold.
    DataSession r(db);
    FormSet form;
    form.attach(r);
    Cursor& stored = r.use("OUTP_V");
    EXPECT_EQ(column(stored, "tradeno"), (Rows{"S001", "S002"}));
    stored.goBottom();
    EXPECT_EQ(stored.str("ctmno"), "M1");
    EXPECT_EQ(column(r.use("OPITEM_V"), "goodno"), (Rows{"G1", "G2"}));
    EXPECT_EQ(column(r.use("OPITEMT_V"), "ticketno"), (Rows{"T0001"}));
    form.pkeyvalue = "T0001";
    Cursor& sold = r.use("TICKET_SV");
    EXPECT_EQ(column(sold, "tradeno"), (Rows{"S002", ""}));
    EXPECT_EQ(column(sold, "ctmno"), (Rows{"M1", ""}));
}

}  // namespace
