#pragma once
// Several copies of a helper program run at once (stations sharing one data folder), and the lines
// each printed. Header only: for tests that link Qt Core.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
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

// A second station: a helper program of the build's bin folder started on a working folder, whose
// lines the test reads as they come and which goes on past its wait at a line on its input.
struct ChildStation {
    std::unique_ptr<QProcess> p = std::make_unique<QProcess>();
    QStringList out;  // every line read so far
    ChildStation(const std::string& program, const std::filesystem::path& folder, const QStringList& args) {
        p->start(QString::fromStdString((binDir() / program).string()),
                 QStringList{QString::fromStdString(folder.string())} + args);
    }
    // The same as a station of another machine, named `host`: the program runs in a namespace of its
    // own whose host name is that (unshare -ru, no privileges needed where user namespaces are on).
    ChildStation(const std::string& program, const std::filesystem::path& folder, const QStringList& args,
                 const std::string& host) {
        p->start("unshare", QStringList{"-ru", "sh", "-c", "hostname \"$0\" && exec \"$@\"",
                                        QString::fromStdString(host),
                                        QString::fromStdString((binDir() / program).string()),
                                        QString::fromStdString(folder.string())} +
                                args);
    }
    // Whether stations can be given host names of their own on this machine.
    static bool hostsCanBeNamed() {
        QProcess probe;
        probe.start("unshare", {"-ru", "hostname", "station-probe"});
        return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
               probe.exitCode() == 0;
    }
    ~ChildStation() {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    // The rest (trimmed) of the next line that begins with `what`; nullopt when the station ended first.
    std::optional<QString> next(const QString& what) {
        while (true) {
            while (p->canReadLine()) {
                const QString l = QString::fromUtf8(p->readLine()).trimmed();
                out << l;
                if (l.startsWith(what)) return l.mid(what.size()).trimmed();
            }
            if (!p->waitForReadyRead(30000)) return std::nullopt;
        }
    }
    bool waitFor(const QString& what) { return next(what).has_value(); }
    // The line on its input, written at once: the test may be waiting outside its event loop.
    void go() {
        p->write("go\n");
        p->waitForBytesWritten(5000);
        p->closeWriteChannel();
    }
    // Its last line once it ended, passing over its boxes ("msg …") and "ready".
    std::string result() {
        p->waitForFinished(60000);
        for (const auto& l : QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            out << l.trimmed();
        for (auto it = out.rbegin(); it != out.rend(); ++it)
            if (!it->startsWith("msg ") && *it != "ready") return it->toStdString();
        return "exit " + std::to_string(p->exitCode()) + " " + p->readAllStandardError().toStdString();
    }
};

}  // namespace hdtest
