// Each library the program opens on first use hidden in turn (in a mount namespace of the child's
// own, where /dev/null stands over the library's file): the action that needs it is refused in the
// window with the library's name and the loader's reason, the next press of it is refused again,
// every other action goes on, and the program ends by its own exit, never by its fault's.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <QProcess>
#include <map>
#include <string>

#include "platform/libs/libs.h"
#include "support/tempdir.h"

namespace {

// The file the loader opens for a library, as it resolves it on this machine; "" when it cannot.
std::string libraryFile(const std::string& soname) {
    void* h = dlopen(soname.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!h) h = dlopen(soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!h) return {};
    link_map* map = nullptr;
    std::string path;
    if (dlinfo(h, RTLD_DI_LINKMAP, &map) == 0 && map) path = std::filesystem::canonical(map->l_name).string();
    return path;
}

struct ChildRun {
    int code = -1;
    bool crashed = false;
    std::map<std::string, std::vector<std::string>> said;  // by button, each press
    bool ended = false;
};

ChildRun run(const hdtest::TempDir& dir, const std::string& hidden) {
    const std::string child = (hdtest::binDir() / "library_child").string();
    QProcess p;
    if (hidden.empty()) {
        p.start(QString::fromStdString(child), {QString::fromStdString(dir.path().string())});
    } else {
        // As root of a user namespace of its own, the child's mounts are its own.
        p.start("unshare",
                {"--user", "--map-root-user", "--mount", "sh", "-c",
                 "mount --bind /dev/null \"$0\" && exec \"$1\" \"$2\"", QString::fromStdString(hidden),
                 QString::fromStdString(child), QString::fromStdString(dir.path().string())});
    }
    ChildRun r;
    if (!p.waitForFinished(60000)) return r;
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.code = p.exitCode();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("end ")) r.ended = line == "end 1";
        if (!line.startsWith("press ")) continue;
        const qsizetype colon = line.indexOf(": ");
        r.said[line.mid(6, colon - 6).toStdString()].push_back(line.mid(colon + 2).toStdString());
    }
    if (r.said.empty()) ADD_FAILURE() << p.readAllStandardError().toStdString();
    return r;
}

// Whether a child can have mounts of its own here, to hide a library from it.
bool childMountsOwn() {
    QProcess probe;
    probe.start("unshare", {"--user", "--map-root-user", "--mount", "true"});
    return probe.waitForFinished(10000) && probe.exitCode() == 0;
}

}  // namespace

TEST(FirstUseLibraries, EachOneMissingRefusesOnlyTheActionsThatNeedItAndNamesItWithTheLoadersReason) {
    hdtest::TempDir dir;
    if (!childMountsOwn())
        GTEST_SKIP() << "no mount namespace of its own for a child here (unshare --user --mount)";

    // With every library there, no action says a word.
    const ChildRun all = run(dir, "");
    EXPECT_FALSE(all.crashed);
    EXPECT_EQ(all.code, 0);
    EXPECT_TRUE(all.ended);
    for (const auto& [button, said] : all.said)
        for (const std::string& s : said) EXPECT_EQ(s, "-") << button;

    for (const hd::libs::Library& lib : hd::libs::libraries()) {
        SCOPED_TRACE(lib.soname);
        const std::string file = libraryFile(lib.soname);
        ASSERT_FALSE(file.empty());
        const ChildRun r = run(dir, file);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.ended) << "the window did not stay";
        // The button named after the library (its name up to ".so"): refused at each press, in the
        // window, naming the library, what it serves and the loader's reason.
        const std::string button = lib.soname.substr(0, lib.soname.find(".so"));
        ASSERT_EQ(r.said.count(button), 1u);
        const std::string head =
            "「" + button + "」未完成!|無法載入程式庫 " + lib.soname + "(" + lib.serves + "):";
        for (const std::string& s : r.said.at(button)) {
            EXPECT_EQ(s.rfind(head, 0), 0u) << s;
            // The loader's reason, naming the file it could not take.
            EXPECT_NE(s.find(lib.soname, head.size()), std::string::npos) << s;
        }
        // Every other action goes on, or, where its own library needs the hidden one, says so.
        for (const auto& [other, said] : r.said) {
            if (other == button) continue;
            for (const std::string& s : said)
                EXPECT_TRUE(s == "-" || s.find("無法載入程式庫 ") != std::string::npos) << other << ": " << s;
        }
    }
}

// The module of Qt's network access hidden (as a file that is no library): an exchange is refused in
// the window, naming the module, what it serves and the loader's reason, at each press; every
// other action goes on.
TEST(FirstUseLibraries, TheNetworkModuleMissingRefusesTheExchangeAndNamesTheModule) {
    hdtest::TempDir dir;
    if (!childMountsOwn())
        GTEST_SKIP() << "no mount namespace of its own for a child here (unshare --user --mount)";
    const std::string module = (hdtest::binDir() / "libhdnet.so").string();
    ASSERT_TRUE(std::filesystem::exists(module));
    const ChildRun r = run(dir, module);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.ended) << "the window did not stay";
    ASSERT_EQ(r.said.count("libhdnet"), 1u);
    ASSERT_EQ(r.said.at("libhdnet").size(), 2u);
    for (const std::string& s : r.said.at("libhdnet")) {
        EXPECT_EQ(s.rfind("「libhdnet」未完成!|無法載入程式庫 libhdnet.so(網路交換):", 0), 0u) << s;
        EXPECT_NE(s.find(module), std::string::npos) << s;
    }
    for (const auto& [other, said] : r.said) {
        if (other == "libhdnet") continue;
        for (const std::string& s : said) EXPECT_EQ(s, "-") << other;
    }
}
