#pragma once
// Several copies of a helper program run at once (stations sharing one data folder), and the lines
// each printed. Header only: for tests that link Qt Core.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace hdtest {

// Starts `program` (from the build's bin folder) once per argument list, waits for every copy, and
// returns the lines of all of them. A copy that fails or does not end in time fails the test.
inline std::vector<std::string> runAtOnce(const std::string& program,
                                          const std::vector<QStringList>& arguments, int timeoutMs = 120000) {
    const QString exe = QString::fromStdString((binDir() / program).string());
    std::vector<std::unique_ptr<QProcess>> ps;
    for (const QStringList& args : arguments) {
        ps.push_back(std::make_unique<QProcess>());
        ps.back()->start(exe, args);
    }
    std::vector<std::string> lines;
    for (auto& p : ps) {
        EXPECT_TRUE(p->waitForFinished(timeoutMs));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const auto& l : QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            lines.push_back(l.toStdString());
    }
    return lines;
}

}  // namespace hdtest
