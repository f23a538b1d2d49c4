// A second station for the console tests: opens the data file and holds one table open.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/db/database.h"
#include "platform/db/session.h"
#include "schema/schema.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    auto db = hd::db::Database::open(argv[1], hd::schema::catalogue());
    hd::db::DataSession s(*db);
    s.use(argv[2]);
    std::printf("ready\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(30));
    return 0;
}
