// A second process for the concurrency tests (a station on the same data): takes counter numbers,
// holds the data or a table open, saves sales, or is killed in the middle of a save.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "fixture.h"
#include "platform/db/server.h"
#include "platform/db/transaction.h"
#include "support/test_access.h"

using namespace hd::db;

namespace {

// A sale as a window types it: the header in its row-buffered view, five lines in the table-buffered
// detail view; the save moves the stock of G1 by the quantities and adds 1.5 points to M1.
struct Sale {
    DataSession& s;
    Database& db;
    Cursor& head;
    Cursor& lines;
    explicit Sale(DataSession& session)
        : s(session), db(session.db()), head(s.use("DOCH_V")), lines(s.use("DOCL_V")) {
        head.setBuffering(Buffering::Row);
        lines.setBuffering(Buffering::Table);
    }
    void type(const std::string& no) {
        head.appendBlank();
        head.replace("tradeno", Value(no));
        head.replace("ctmno", Value("M1"));
        lines.requery();
        for (int k = 1; k <= 5; ++k) {
            lines.appendBlank();
            lines.replace("tradeno", Value(no));
            lines.replace("pkno", Value(k));
            lines.replace("goodno", Value("G1"));
            lines.replace("qty", Value(hd::Decimal(k)));
        }
    }
    CommitResult save() {
        auto r = s.saveTogether({&head, &lines}, true, {false, true}, [&] {
            db.addTo("STK", {{"goodno", Value("G1")}}, {{"qty", hd::Decimal(-15)}});
            db.addTo("CTMP", {{"ctmno", Value("M1")}}, {{"points", hd::Decimal::parse("1.5").value()}});
        });
        return r[0].ok ? r[1] : r[0];
    }
};

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::string mode = argv[1];
    auto db = Database::open(argv[2], hdtest::docCatalogue());
    db->setLockWait([](const std::string&) { return true; });  // keep trying, as the counters do
    DataSession s(*db);
    if (mode == "counter") {
        int n = std::atoi(argv[3]);
        Cursor& seq = s.use("SEQ");
        for (int i = 0; i < n; ++i) {
            if (!db->begin()) return 3;
            seq.requery();
            if (seq.eof()) seq.appendBlank();
            long long next = std::stoll("0" + seq.str("outseqno")) + 1;
            seq.replace("outseqno", Value(std::to_string(next)));
            db->commit();
            std::printf("%lld\n", next);
        }
        return 0;
    }
    if (mode == "open") {  // the data file open, no table: enough to keep maintenance out
        std::printf("ready\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 0;
    }
    if (mode == "hold") {
        s.use(argv[3]);
        std::printf("ready\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 0;
    }
    if (mode == "holdclosed") {  // <table>: in exclusive use, then a second connection opened and closed
        s.useExclusive(argv[3]);
        Database::open(argv[2], hdtest::docCatalogue()).reset();
        std::printf("ready\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 0;
    }
    if (mode == "maint") {  // <table>: in exclusive use, inside maintenance's write transaction
        s.useExclusive(argv[3]);
        if (!db->begin()) return 1;
        // What a change of structure holds on a server: reads of the table wait for it.
        if (hd::db::isServerLocation(argv[2]))
            hdtest::engine(*db).exec(std::string("LOCK TABLE \"") + argv[3] + "\" IN ACCESS EXCLUSIVE MODE");
        std::printf("ready\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 0;
    }
    if (mode == "sales") {  // <prefix> <count>: one sale after another, each number said once saved
        Sale sale(s);
        const int n = std::atoi(argv[4]);
        for (int i = 1; i <= n; ++i) {
            const std::string no = std::string(argv[3]) + std::to_string(i);
            sale.type(no);
            CommitResult r = sale.save();
            if (!r.ok) {
                say("refused " + no + ": " + r.error);
                return 4;
            }
            say(no);
        }
        return 0;
    }
    if (mode == "dup") {  // <number> <go file>: typed, then saved once the file is there
        Sale sale(s);
        sale.type(argv[3]);
        say("typed");
        while (!std::filesystem::exists(argv[4])) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        CommitResult r = sale.save();
        if (r.ok) {
            say("saved");
            return 0;
        }
        // The refused save keeps everything typed: the new header and its five new lines.
        int kept = 0;
        sale.lines.scan([&](Cursor& c) {
            kept += c.rowState() == RowState::Added ? 1 : 0;
            return true;
        });
        say("refused " + r.error + " header " +
            (sale.head.rowState() == RowState::Added && sale.head.str("tradeno") == argv[3] ? "kept"
                                                                                            : "lost") +
            " lines " + std::to_string(kept));
        return 0;
    }
    if (mode == "txhold") {  // <how>: a row written in a write transaction object, "held"; at a line
        // on the input the object commits ("commit"), is left ("leave") or a throw leaves it
        // ("throw"); "ended", and the process stays until the next line, so the lock it held went
        // with the object and not with the process.
        const std::string how = argc > 3 ? argv[3] : "leave";
        std::string line;
        try {
            WriteTransaction tx(*db);
            if (!tx.begin()) return 3;
            hdtest::engine(*db).exec("INSERT INTO txrows (name) VALUES ('child')");
            say("held");
            std::getline(std::cin, line);
            if (how == "commit") tx.commit();
            if (how == "throw") throw std::runtime_error("thrown");
        } catch (const std::runtime_error&) {
        }
        say(db->depth() == 0 ? "ended" : "still open");
        std::getline(std::cin, line);
        return 0;
    }
    if (mode == "killsave") {
        Cursor& h = s.use("DOCH");
        Cursor& l = s.use("DOCL");
        Cursor& k = s.use("STK");
        if (!db->begin()) return 3;
        h.appendBlank();
        h.replace("tradeno", Value("K0001"));
        for (int i = 1; i <= 10; ++i) {
            l.appendBlank();
            l.replace("tradeno", Value("K0001"));
            l.replace("pkno", Value(i));
            k.appendBlank();
            k.replace("goodno", Value("G" + std::to_string(i)));
            k.replace("qty", Value(hd::Decimal(-i)));
            if (i == 5) {
                std::printf("mid\n");
                std::fflush(stdout);
                std::this_thread::sleep_for(std::chrono::seconds(30));
            }
        }
        db->commit();
        return 0;
    }
    return 2;
}
