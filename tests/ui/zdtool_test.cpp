// The marker's console, typed at offscreen on a started working folder: the back-office sign-in,
// the keys as a table read back by a fresh load of the settings file, the English texts, typed
// commands, and the connection test against a server on 127.0.0.1 that speaks the first steps of
// the PostgreSQL protocol.
#include "ui/dialogs/zdtool.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "../core/site.h"
#include "console_keys.h"
#include "core/accounts.h"
#include "core/free_tables.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/settings_file.h"
#include "core/signin_guard.h"
#include "platform/db/server.h"
#include "support/pg_cluster.h"
#include "ui/dialogs/console_login.h"
#include "window_env.h"

using namespace hd;
using namespace hd::ui;

namespace {

// A started folder whose data file is closed again, as the marker finds it: the console opens the
// file itself for the sign-in and for typed commands.
struct Marker : hdtest::StartedSite {
    explicit Marker(bool accounts = true) {
        if (accounts) {
            db::DataSession s(data());
            db::Cursor& u = s.use("USERMARK");
            for (auto [code, pw, smark] : {std::tuple{"M01", "boss", 1}, std::tuple{"C01", "till", 0}}) {
                u.appendBlank();
                u.replace("logno", db::Value(code));
                u.replace("logid", db::Value(core::hashPassword(pw)));
                u.replace("smark", db::Value(int64_t{smark}));
            }
        }
        core::globals().session.reset();
        core::globals().data.reset();
        drawer.asked.clear();
    }
    core::SettingsValues reloaded() const {
        core::SettingsValues v;
        EXPECT_TRUE(core::SettingsFile::load(core::globals().settingsPath(), v).ok());
        return v;
    }
    bool said(const std::string& part) const {
        for (const auto& a : drawer.asked)
            if (a.text.find(part) != std::string::npos) return true;
        return false;
    }
};

void type(Zdtool& z, const QString& text, const char* expect = nullptr) {
    hdtest::typeInto(z, text, expect);
}

TEST(ConsoleSignIn, OnlyABackOfficeUserAndTheBootstrapCodeWhileNoAccountExists) {
    struct Case {
        const char *account, *password;
        ConsoleSignIn out;
    };
    {
        Marker m;
        for (const Case& c :
             {Case{"C01", "till", ConsoleSignIn::NotBackOffice}, Case{"M01", "wrong", ConsoleSignIn::NoMatch},
              Case{"7319", "7319", ConsoleSignIn::NoMatch}, Case{"M01", "boss", ConsoleSignIn::Ok}}) {
            core::globals()._xloginsmark = 0;
            core::globals()._xnowuser.clear();
            std::string pw = c.password;
            EXPECT_EQ(consoleSignIn(c.account, pw), c.out) << c.account << "/" << c.password;
            EXPECT_TRUE(pw.empty());
            EXPECT_EQ(core::globals()._xloginsmark, c.out == ConsoleSignIn::Ok ? 1 : 0) << c.account;
            // A refused account leaves nobody signed in.
            if (c.out != ConsoleSignIn::Ok) {
                EXPECT_EQ(core::globals()._xnowuser, "") << c.account;
            }
        }
        EXPECT_EQ(core::globals()._xnowuser, "M01       ");
        EXPECT_FALSE(core::globals().data);  // the file was opened for the check alone
    }
    {
        Marker m(false);  // no account yet: the bootstrap code signs in
        std::string pw = "7319";
        EXPECT_EQ(consoleSignIn("7319", pw), ConsoleSignIn::Ok);
        EXPECT_EQ(core::globals()._xloginsmark, 1);
        std::filesystem::remove(core::globals().dataDir() / "hourdesk.db");  // nor without a data file
        core::globals()._xloginsmark = 0;
        pw = "7319";
        EXPECT_EQ(consoleSignIn("7319", pw), ConsoleSignIn::Ok);
        pw = "1234";
        EXPECT_EQ(consoleSignIn("7319", pw), ConsoleSignIn::NoMatch);
    }
}

// The console's sign-in is slowed as the login is: a try while the account waits is not checked.
TEST(ConsoleSignIn, GuessingIsSlowed) {
    Marker m;
    hdtest::SignInClock clock;
    long long& now = clock.now;
    for (int i = 0; i < 3; ++i) {
        std::string pw = "guess";
        EXPECT_EQ(consoleSignIn("M01", pw), ConsoleSignIn::NoMatch) << i;
    }
    std::string pw = "boss";
    hd::core::Outcome said;
    EXPECT_EQ(consoleSignIn("M01", pw, &said), ConsoleSignIn::Slowed);
    EXPECT_EQ(said, hd::core::Outcome::warning("此帳號登入失敗次數過多,請於 1 秒後再試"));
    EXPECT_TRUE(pw.empty());
    ConsoleLogin w;
    w.account()->setText("M01");
    w.password()->setText("boss");
    EXPECT_FALSE(w.okClick());
    EXPECT_TRUE(m.said("此帳號登入失敗次數過多"));
    now += 1000;
    w.password()->setText("boss");
    EXPECT_TRUE(w.okClick());
}

// At the marker the console signs in before the start has opened anything: its failures are kept
// in the station's free tables all the same, so a restart after every two guesses does not clear
// the count, and each failure is a row of the audit log.
TEST(ConsoleSignIn, AtTheMarkerTheCountAndTheAuditRowsOutliveARestart) {
    Marker m;
    hdtest::SignInClock clock;
    core::globals().flags.setNmark("", 104, 1, "1");  // the audit log on
    core::Init0();                                    // as the marker finds the folder: nothing open
    const std::filesystem::path free = core::globals().workDir / "hdfree.db";
    auto guess = [](const char* pw) {
        std::string p = pw;
        return consoleSignIn("M01", p);
    };
    auto restart = [] {
        core::Init0();
        EXPECT_FALSE(core::globals().free);  // opened for the sign-in alone
    };
    EXPECT_EQ(guess("guess1"), ConsoleSignIn::NoMatch);
    EXPECT_EQ(guess("guess2"), ConsoleSignIn::NoMatch);
    restart();
    EXPECT_EQ(guess("guess3"), ConsoleSignIn::NoMatch);
    restart();
    EXPECT_EQ(guess("boss"), ConsoleSignIn::Slowed);  // the right password waits too
    // Read back from the file, as the next start finds it.
    db::Catalogue none;
    auto file = db::Database::open(free.string(), core::freeCatalogue());
    long long failures = -1;
    file->query(R"(SELECT failures FROM SYSLOGIN WHERE TRIM(logno) = 'M01')", {},
                [&](const db::RowReader& r) {
                    failures = r.int64(0);
                    return false;
                });
    EXPECT_EQ(failures, 3);
    std::vector<std::string> rows;
    file->query(R"(SELECT sysname, tradeno, cmdname, okmark FROM SYSZDLOG ORDER BY "_recno")", {},
                [&](const db::RowReader& r) {
                    rows.push_back(r.text(0) + "|" + r.text(1) + "|" + r.text(2) + "|" + r.text(3));
                    return true;
                });
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].substr(0, rows[2].find_last_not_of(' ') + 1),
              "後台帳號確認|M01|登入失敗|密碼不符,連續第 3 次");
    clock.now += 1000;
    file.reset();
    EXPECT_EQ(guess("boss"), ConsoleSignIn::Ok);
}

TEST(Zdtool, RunsOnlyAfterTheSignIn) {
    Marker m;
    // Wrong, then a cashier, then cancelled: the console never opens.
    hdtest::onModal<ConsoleLogin>([&](ConsoleLogin& w) {
        w.account()->setText("M01");
        w.password()->setText("nope");
        EXPECT_FALSE(w.okClick());
        EXPECT_TRUE(w.password()->text().isEmpty());
        w.account()->setText("C01");
        w.password()->setText("till");
        EXPECT_FALSE(w.okClick());
        w.cancelButton()->click();
    });
    Zdtool z;
    EXPECT_FALSE(z.run());
    EXPECT_TRUE(m.said("帳號或密碼不符"));
    EXPECT_TRUE(m.said("目前帳號無使用此功能的權限"));
    EXPECT_EQ(core::globals()._xloginsmark, 0);
    // A manager signs in; '0' ends the console.
    hdtest::onModal<ConsoleLogin>([&](ConsoleLogin& w) {
        w.account()->setText("M01");
        w.password()->setText("boss");
        QTimer::singleShot(0, [] {
            auto* z = qobject_cast<Zdtool*>(QApplication::activeModalWidget());
            ASSERT_TRUE(z);
            ASSERT_EQ(z->input()->objectName(), "choice");
            QTest::keyClick(z->input(), Qt::Key_Return);  // the preset '0'
        });
        w.okButton()->click();
    });
    Zdtool z2;
    EXPECT_TRUE(z2.run());
    EXPECT_TRUE(z2.ended());
}

TEST(Zdtool, KeysReadBackByAFreshLoad) {
    Marker m;
    const auto before = m.reloaded();
    Zdtool z;
    z.show();
    z.start();
    const QString menu = z.screen()->lines().join("\n");
    EXPECT_TRUE(menu.contains("[1].設定參數")) << menu.toStdString();
    EXPECT_TRUE(menu.contains("[J ].Sql通道測試"));
    EXPECT_TRUE(menu.contains("功能選擇<0->K>: [0]"));
    EXPECT_TRUE(menu.contains("系統日期:"));

    struct Case {
        QString key, position, character;
        const char* suffix;
        int at;
        const char* expect;
    };
    const Case cases[] = {
        {"a", "5", "X", "0", 5, "X"},                                    // 'a' is string 0
        {"A", "6", "Y", "0", 6, "Y"},  {"1", "400", "Z", "", 400, "Z"},  // the last place it reaches
        {"2", "10", "", "2", 10, " "},                                   // a cleared character is a blank
        {"1", "78", "1", "", 78, "1"},                                   // the page-range prompt, by hand
        {"9", "3", "q", "9", 3, "q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " " + c.position.toStdString());
        m.drawer.asked.clear();
        type(z, c.key, "choice");
        type(z, c.position, "position");
        type(z, c.character, "char");
        EXPECT_EQ(m.drawer.asked.back().text, "參數設定完成");
        EXPECT_EQ(m.drawer.asked.back().title, "訊息視窗");
        EXPECT_EQ(m.reloaded().flags.getNmark(c.suffix, c.at, 1), c.expect);
        EXPECT_EQ(core::globals().flags.getNmark(c.suffix, c.at, 1), c.expect);
    }
    // 401 is refused and the position asked again; nothing is saved.
    type(z, "3", "choice");
    type(z, "401", "position");
    EXPECT_NE(m.drawer.asked.back().text.find("1 至 400"), std::string::npos);
    EXPECT_EQ(z.input()->objectName(), "position");
    type(z, "12", "position");
    type(z, "W", "char");
    EXPECT_EQ(m.reloaded().flags.getNmark("3", 12, 1), "W");
    EXPECT_EQ(m.reloaded().flags.getNmark("3", 401, 1), before.flags.getNmark("3", 401, 1));

    // K: the next printed report asks its range.
    m.drawer.asked.clear();
    core::globals().flags.setNmark("", 78, 1, "0");
    type(z, "k", "choice");
    EXPECT_EQ(m.drawer.asked.back().text, "頁數選擇設定完成");
    EXPECT_EQ(m.reloaded().flags.getmark(78, 1), "1");

    // D and E do nothing: no question, no save, the menu again.
    const auto stamp = std::filesystem::last_write_time(core::globals().settingsPath());
    m.drawer.asked.clear();
    for (const char* k : {"D", "E", "F", "Z"}) {
        type(z, k, "choice");
        EXPECT_EQ(z.input()->objectName(), "choice") << k;
    }
    EXPECT_TRUE(m.drawer.asked.empty());
    EXPECT_EQ(std::filesystem::last_write_time(core::globals().settingsPath()), stamp);

    // G: the temporary folder, trimmed.
    type(z, "g", "choice");
    type(z, "  /tmp/hdwork/  ", "temppath");
    EXPECT_EQ(m.drawer.asked.back().text, "暫存檔路徑設定完成");
    EXPECT_EQ(m.reloaded()._xtemppath, "/tmp/hdwork/");
    // The window half way through an entry.
    type(z, "5", "choice");
    type(z, "231", "position");
    hdtest::screenshot(z, "zdtool.png");
    type(z, "", "char");
}

TEST(Zdtool, NamedValuesAreTextValuesOfTheSettingsFileAndSecretsStayHidden) {
    Marker m;
    core::globals()._xsyspath = std::string(30, 'p') + ";" + std::string(20, 'q');  // longer than 40
    Zdtool z;
    z.show();
    z.start();
    // A text value: shown padded to 40, stored trimmed.
    type(z, "b", "choice");
    type(z, "_XTITLE", "name");
    ASSERT_EQ(z.input()->objectName(), "value");
    EXPECT_EQ(z.input()->text(), QString::fromStdString(core::globals()._xtitle).leftJustified(40));
    type(z, "  新公司  ", "value");
    EXPECT_EQ(m.drawer.asked.back().text, "變數設定完成");
    EXPECT_EQ(m.reloaded()._xtitle, "新公司");
    // A value longer than 40 is offered whole, so confirming it keeps it.
    type(z, "b", "choice");
    type(z, "_xsyspath", "name");
    QTest::keyClick(z.input(), Qt::Key_Return);
    EXPECT_EQ(m.reloaded()._xsyspath, std::string(30, 'p') + ";" + std::string(20, 'q'));
    // Numbers, flag strings and unknown names are not reached.
    for (const char* name : {"_xformrgb", "_xsysmark", "_xnowuser", "nosuch"}) {
        type(z, "b", "choice");
        type(z, name, "name");
        EXPECT_NE(m.drawer.asked.back().text.find("不是設定檔的文字值"), std::string::npos) << name;
        EXPECT_EQ(z.input()->objectName(), "choice") << name;
    }
    // A secret is typed masked, never shown; left empty it stays.
    core::globals()._xcpyaeskey = "00112233445566778899AABBCCDDEEFF";
    for (const char* name : {"_xcpyaeskey", "_xbootcode"}) {
        type(z, "b", "choice");
        type(z, name, "name");
        ASSERT_EQ(z.input()->objectName(), "value");
        EXPECT_EQ(z.input()->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(z.input()->text().isEmpty());
        EXPECT_FALSE(z.screen()->lines().join("").contains("7319")) << name;
        EXPECT_FALSE(z.screen()->lines().join("").contains("00112233")) << name;
        type(z, "", "value");
        EXPECT_EQ(z.input()->objectName(), "choice");
    }
    EXPECT_EQ(m.reloaded()._xbootcode, "7319");
    type(z, "b", "choice");
    type(z, "_xbootcode", "name");
    type(z, "5555", "value");
    EXPECT_EQ(m.reloaded()._xbootcode, "5555");
    EXPECT_FALSE(z.screen()->lines().join("").contains("5555"));
    for (const auto& a : m.drawer.asked) {
        EXPECT_EQ(a.text.find("5555"), std::string::npos);
        EXPECT_EQ(a.text.find("00112233"), std::string::npos);
    }
    // An empty name ends the console, saving nothing.
    const auto stamp = std::filesystem::last_write_time(core::globals().settingsPath());
    type(z, "b", "choice");
    type(z, "", "name");
    EXPECT_TRUE(z.ended());
    EXPECT_EQ(std::filesystem::last_write_time(core::globals().settingsPath()), stamp);
}

TEST(Zdtool, EnglishTextsButTheFlagMessage) {
    Marker m;
    core::globals().flags.setNmark("0", 97, 1, "!");
    Zdtool z;
    z.show();
    z.start();
    EXPECT_EQ(z.windowTitle(), "Parameter settings management system");
    const QString menu = z.screen()->lines().join("\n");
    EXPECT_TRUE(menu.contains("[1].set param")) << menu.toStdString();
    EXPECT_TRUE(menu.contains("function select<0->K>:"));
    EXPECT_TRUE(menu.contains("System date:"));
    type(z, "4", "choice");
    type(z, "7", "position");
    type(z, "1", "char");
    EXPECT_EQ(m.drawer.asked.back().text, "參數設定完成");
    EXPECT_EQ(m.drawer.asked.back().title, "Message window");
    type(z, "B", "choice");
    type(z, "_xtel", "name");
    type(z, "02-000", "value");
    EXPECT_EQ(m.drawer.asked.back().text, "Completion variable set");
    type(z, "K", "choice");
    EXPECT_EQ(m.drawer.asked.back().text, "Pages to select settings to complete");
}

TEST(Zdtool, TypedCommandsRunOnTheDataFile) {
    Marker m;
    Zdtool z;
    z.show();
    z.start();
    type(z, "c", "choice");
    type(z, "say('accounts ' + count('USERMARK'))", "command");
    EXPECT_EQ(m.drawer.asked.back().text, "accounts 2");
    ASSERT_EQ(z.input()->objectName(), "command");
    EXPECT_EQ(z.input()->text(), "say('accounts ' + count('USERMARK'))");  // the last line stays
    type(z, "nosuch()", "command");
    EXPECT_NE(m.drawer.asked.back().text.find("指令執行錯誤"), std::string::npos);
    type(z, "", "command");
    EXPECT_EQ(z.input()->objectName(), "choice");
}

// ---------------------------------------------------------------- the connection test

// Listens on 127.0.0.1 and answers one client as a PostgreSQL server would up to the end of its
// start-up: no encryption, a clear-text password asked, then accepted or refused.
struct FakeServer {
    int fd = -1, port = 0;
    bool accept = true;
    std::thread thread;
    std::string user, database, password;
    std::atomic<bool> terminated{false}, closed{false}, reached{false};

    explicit FakeServer(bool ok) : accept(ok) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        ::listen(fd, 1);
        thread = std::thread([this] { serve(); });
    }
    ~FakeServer() {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        if (thread.joinable()) thread.join();
    }
    static bool readAll(int c, void* p, size_t n) {
        auto* b = static_cast<char*>(p);
        while (n > 0) {
            const ssize_t r = ::recv(c, b, n, 0);
            if (r <= 0) return false;
            b += r, n -= static_cast<size_t>(r);
        }
        return true;
    }
    static uint32_t be(const char* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return ntohl(v);
    }
    static void send(int c, char type, const std::string& body) {
        std::string m(1, type);
        const uint32_t len = htonl(static_cast<uint32_t>(body.size() + 4));
        m.append(reinterpret_cast<const char*>(&len), 4);
        m += body;
        ::send(c, m.data(), m.size(), MSG_NOSIGNAL);
    }
    static std::string int32(uint32_t v) {
        v = htonl(v);
        return std::string(reinterpret_cast<const char*>(&v), 4);
    }
    void serve() {
        const int c = ::accept(fd, nullptr, nullptr);
        if (c < 0) return;
        reached = true;
        timeval tv{5, 0};
        ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::string startup;
        for (;;) {  // encryption requests are refused; then the start-up message
            char head[4];
            if (!readAll(c, head, 4)) return (void)::close(c);
            std::string body(be(head) - 4, '\0');
            if (!readAll(c, body.data(), body.size())) return (void)::close(c);
            if (body.size() == 4 && (be(body.data()) == 80877103u || be(body.data()) == 80877104u)) {
                ::send(c, "N", 1, MSG_NOSIGNAL);
                continue;
            }
            startup = body.substr(4);
            break;
        }
        for (size_t i = 0; i < startup.size() && startup[i];) {
            const std::string key = startup.c_str() + i;
            i += key.size() + 1;
            const std::string value = startup.c_str() + i;
            i += value.size() + 1;
            if (key == "user") user = value;
            if (key == "database") database = value;
        }
        send(c, 'R', int32(3));  // a clear-text password, please
        char type;
        char head[4];
        if (readAll(c, &type, 1) && type == 'p' && readAll(c, head, 4)) {
            std::string body(be(head) - 4, '\0');
            if (readAll(c, body.data(), body.size())) password = body.c_str();
        }
        if (accept) {
            send(c, 'R', int32(0));
            send(c, 'Z', "I");
        } else {
            std::string e;
            for (const std::string& f : {std::string("SFATAL"), std::string("VFATAL"), std::string("C28P01"),
                                         "Mpassword authentication failed for user \"" + user + "\""})
                e += f + '\0';
            send(c, 'E', e + '\0');
        }
        // The client ends with Terminate and closes.
        while (readAll(c, &type, 1)) {
            if (type == 'X') terminated = true;
            if (readAll(c, head, 4)) {
                std::string rest(be(head) - 4, '\0');
                readAll(c, rest.data(), rest.size());
            }
        }
        closed = true;
        ::close(c);
    }
};

int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

// The folder's setting, as a station's: the server, and how its link is checked.
void writeSetting(const std::string& lines) {
    std::ofstream(core::globals().workDir / db::kServerSettingFile, std::ios::trunc)
        << "host = 127.0.0.1\ndbname = shop\n"
        << lines;
}

TEST(Zdtool, ConnectionTestClosesItsConnectionAndShowsNoPassword) {
    Marker m;
    writeSetting("sslmode = disable\n");  // this folder's stations talk to the server in the clear
    const std::string secret = "Pw-9f3k!x";
    auto test = [&](Zdtool& z, int port) {
        type(z, "j", "choice");
        EXPECT_EQ(z.input()->objectName(), "server");
        type(z, "127.0.0.1:" + QString::number(port), "server");
        ASSERT_EQ(z.input()->objectName(), "dbc");
        EXPECT_EQ(z.input()->text(), "hourdesk");
        type(z, "shop", "dbc");
        type(z, "cashier", "uid");
        EXPECT_EQ(z.input()->echoMode(), QLineEdit::Password);
        type(z, QString::fromStdString(secret), "pwd");
    };
    Zdtool z;
    z.show();
    z.start();
    {
        FakeServer server(true);
        test(z, server.port);
        EXPECT_EQ(m.drawer.asked.back().text, "通道測試成功");
    }
    {
        FakeServer server(false);
        test(z, server.port);
        EXPECT_EQ(m.drawer.asked.back().text.rfind("通道無法建立,測試失敗", 0), 0u)
            << m.drawer.asked.back().text;
        // The cause in words, not the client library's.
        EXPECT_EQ(m.drawer.asked.back().text,
                  "通道無法建立,測試失敗\n資料庫伺服器 127.0.0.1:" + std::to_string(server.port) +
                      " 不接受本站的帳號或密碼:請將伺服器最新的 hdserver.pgpass 複製到本站");
        for (int i = 0; i < 200 && !server.closed; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(server.closed);
        EXPECT_EQ(server.user, "cashier");
        EXPECT_EQ(server.database, "shop");
        EXPECT_EQ(server.password, secret);  // to the server, and nowhere else
    }
    test(z, closedPort());
    EXPECT_EQ(m.drawer.asked.back().text.rfind("通道無法建立,測試失敗", 0), 0u);
    EXPECT_EQ(z.input()->objectName(), "choice");  // the console goes on
    for (const auto& a : m.drawer.asked) EXPECT_EQ(a.text.find(secret), std::string::npos) << a.text;
    for (const auto& t : m.drawer.texts) EXPECT_EQ(t.find(secret), std::string::npos) << t;
    EXPECT_NE(m.drawer.texts.back().find("連結登入SQL SERVER 中"), std::string::npos);
    for (QLineEdit* e : z.findChildren<QLineEdit*>()) EXPECT_NE(e->text().toStdString(), secret);
    // An empty server ends the console.
    type(z, "j", "choice");
    type(z, "", "server");
    type(z, "", "dbc");
    type(z, "", "uid");
    type(z, "", "pwd");
    EXPECT_TRUE(z.ended());
}

TEST(ServerConnection, SuccessClosesTheConnection) {
    FakeServer server(true);
    db::ServerLogin login{"127.0.0.1:" + std::to_string(server.port), "shop", "u1", "pw1", "disable", ""};
    EXPECT_EQ(db::testServerConnection(login), "");
    EXPECT_TRUE(login.password.empty());
    for (int i = 0; i < 200 && !server.closed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(server.terminated);
    EXPECT_TRUE(server.closed);
    EXPECT_EQ(server.password, "pw1");
}

// The typed test checks the link as the stations of the folder do: without a setting there is no
// certificate to know a server on the network by, so the test refuses before it connects at all,
// whatever the server would show; with hdserver.conf's verify-full and hdserver.crt, only the server
// of that certificate passes, and a server offering no TLS never gets the typed password.
TEST(Zdtool, TheConnectionTestChecksTheLinkAsTheStationsDo) {
    Marker m;
    const std::filesystem::path folder = core::globals().workDir;
    auto certificate = [&](const char* name) {
        const std::string cmd =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 -subj "
            "/CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
            (folder / (std::string(name) + ".key")).string() + "' -out '" +
            (folder / (std::string(name) + ".crt")).string() + "' 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    };
    ASSERT_TRUE(certificate("server"));
    ASSERT_TRUE(certificate("other"));
    Zdtool z;
    z.show();
    z.start();
    auto test = [&](int port, const char* password) {
        type(z, "j", "choice");
        type(z, "127.0.0.1:" + QString::number(port), "server");
        type(z, "venue", "dbc");
        type(z, "venue", "uid");
        type(z, password, "pwd");
        return m.drawer.asked.back().text;
    };
    const std::string failed = "通道無法建立,測試失敗\n";
    auto noCertificate = [&](int port) {
        return failed + "沒有可核對資料庫伺服器 127.0.0.1:" + std::to_string(port) +
               " 的憑證,密碼未送出:請將伺服器上 pg_venue.sh 產生的 hdserver.conf 與 hdserver.crt "
               "複製到本工作資料夾,再測試";
    };
    {
        FakeServer plain(true);
        EXPECT_EQ(test(plain.port, "Pw-typed"), noCertificate(plain.port));
        EXPECT_FALSE(plain.reached);  // not even a connection
    }
    writeSetting("sslmode = verify-full\nsslrootcert = server.crt\n");
    {
        FakeServer plain(true);
        EXPECT_EQ(test(plain.port, "Pw-typed"),
                  failed + "資料庫伺服器 127.0.0.1:" + std::to_string(plain.port) +
                      " 不提供加密連線,本站拒絕連線:請依 pg_venue.sh 設定伺服器");
        EXPECT_EQ(plain.password, "");  // never sent
    }
    std::string why;
    auto cluster = hdtest::PgCluster::startTls(
        (folder / "server.crt").string(), (folder / "server.key").string(),
        "local all all trust\nhostssl all venue 127.0.0.1/32 scram-sha-256\n", why);
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << why;
    ASSERT_TRUE(cluster) << why;
    ASSERT_EQ(cluster->admin("CREATE ROLE venue LOGIN PASSWORD 'Pw-venue'"), "");
    ASSERT_EQ(cluster->admin("CREATE DATABASE venue OWNER venue"), "");
    EXPECT_EQ(test(cluster->port(), "Pw-venue"), "通道測試成功");
    // A server that shows a certificate, with none to check it against: the password stays here.
    std::filesystem::remove(folder / db::kServerSettingFile);
    EXPECT_EQ(test(cluster->port(), "Pw-venue"), noCertificate(cluster->port()));
    writeSetting("sslmode = verify-full\nsslrootcert = other.crt\n");  // another server's certificate
    EXPECT_EQ(test(cluster->port(), "Pw-venue"),
              failed + "資料庫伺服器 127.0.0.1:" + std::to_string(cluster->port()) +
                  " 的憑證不符,本站拒絕連線:請確認連到的是本店的伺服器,且 hdserver.crt 是它的憑證");
}

}  // namespace
