// The fixture that gives the tests of one test program one PostgreSQL cluster (support/pg_cluster.h):
//   pg_test_cluster start FILE   starts it and writes where it is to FILE
//   pg_test_cluster stop FILE    stops it and removes it
// Without PostgreSQL's server programs start says why and succeeds: the tests then say it themselves.
#include <cstdio>
#include <cstring>
#include <string>

#include "support/pg_cluster.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "start") != 0 && std::strcmp(argv[1], "stop") != 0)) {
        std::fprintf(stderr, "usage: pg_test_cluster start|stop FILE\n");
        return 2;
    }
    if (std::strcmp(argv[1], "stop") == 0) {
        hdtest::PgCluster::stopShared(argv[2]);
        return 0;
    }
    std::string why;
    if (!hdtest::PgCluster::startShared(argv[2], why)) std::printf("no shared cluster: %s\n", why.c_str());
    return 0;
}
