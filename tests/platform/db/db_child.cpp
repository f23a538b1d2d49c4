// A second process for the concurrency tests: takes counter numbers, holds the file or a table
// open, or is killed in the middle of a save.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "fixture.h"

using namespace hd::db;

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
