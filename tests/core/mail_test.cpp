// The library's mail: M_Carray, SendMailByGmail over real sockets and a real SMTPS server, zdmail
// through xdg-email.
#include "core/mail.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QJsonArray>
#include <fstream>

#include "../platform/net/mail_servers.h"
#include "core/globals.h"
#include "core/task.h"
#include "scripted_drawer.h"
#include "support/tempdir.h"

using namespace hd::core;
namespace fs = std::filesystem;

namespace {

TEST(MCarray, FillsEveryElement) {
    struct Case {
        const char* text;
        const char* sep;
        size_t size;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"x;y", ";", 3, {"x", "y", ""}},
        {"x;y", " ; ", 2, {"x", "y"}},           // the separator is trimmed
        {"a b  c", "", 4, {"a", "b", "", "c"}},  // blank: one blank
        {"a::b::c", "::", 3, {"a", "b", "c"}},
        {"a::b::c", "::", 2, {"a", "b"}},
        {"x;", ";", 3, {"x", "", ""}},
        {"a;;b", ";", 3, {"a", "", "b"}},
        {"", ";", 2, {"", ""}},
        {"只有一段", ";", 2, {"只有一段", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> a(c.size, "old");
        M_Carray(c.text, c.sep, a);
        EXPECT_EQ(a, c.want) << c.text << " / '" << c.sep << "'";
    }
}

// A started working folder for the mail: the settings' account, a stored password, message boxes
// by script, and the transport a test puts in.
struct MailSite {
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer drawer;
    std::vector<hd::net::SmtpRequest> sent;
    MailSite() {
        resetGlobals();
        Globals& g = globals();
        g.workDir = dir.path();
        g._xsmtpuser = "shop@example.tw";
        EXPECT_TRUE(setMailPassword("settings-pw"));
    }
    std::vector<hd::core::MsgRequest> boxes;  // what each send handed back to show
    ~MailSite() {
        // A send shows nothing itself: its window shows the box it hands back.
        EXPECT_TRUE(drawer.asked.empty());
        setMailTransport({});
        resetGlobals();
    }
    template <class... Args>
    bool send(Args&&... args) {
        const MailSent r = SendMailByGmail(std::forward<Args>(args)...);
        boxes.push_back(r.box);
        return r.sent;
    }
    void capture(hd::net::SmtpResult answer = {true, 0, {}}) {
        setMailTransport([this, answer](const hd::net::SmtpRequest& r) {
            sent.push_back(r);
            return answer;
        });
    }
    const hd::core::MsgRequest& box() const { return boxes.back(); }
    bool anyTextHas(const std::string& s) const {
        for (const auto& r : boxes)
            if (r.text.find(s) != std::string::npos || r.title.find(s) != std::string::npos) return true;
        return false;
    }
};

std::vector<std::string> attachedNames(const std::string& message) {
    std::vector<std::string> names;
    for (size_t at = 0; (at = message.find("filename=\"", at)) != std::string::npos; at += 10)
        names.push_back(message.substr(at + 10, message.find('"', at + 10) - at - 10));
    return names;
}

TEST(SendMailByGmail, WhatGoesToTheServer) {
    MailSite s;
    std::ofstream(s.dir / "a.txt") << "A";
    std::ofstream(s.dir / "b.txt") << "B";
    const std::string a = (s.dir / "a.txt").string(), b = (s.dir / "b.txt").string();
    struct Case {
        std::string attachments;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {a, {"a.txt"}},
        {a + ";;" + b, {"a.txt"}},  // the empty piece ends the list
        {a + ";" + (s.dir / "missing.txt").string() + ";" + b, {"a.txt", "b.txt"}},  // missing: skipped
        {(s.dir / "missing.txt").string(), {}},
    };
    s.capture();
    for (const Case& c : cases) {
        s.sent.clear();
        ASSERT_TRUE(s.send("shop@example.tw", "guest@example.com", "日報", "body", c.attachments));
        ASSERT_EQ(s.sent.size(), 1u);
        EXPECT_EQ(attachedNames(s.sent[0].message), c.names) << c.attachments;
    }
    // Five arguments: the settings' account and stored password; the blind copy in the envelope.
    const hd::net::SmtpRequest& r = s.sent.back();
    EXPECT_EQ(r.host, "smtp.gmail.com");
    EXPECT_EQ(r.account, "shop@example.tw");
    EXPECT_EQ(r.password, "settings-pw");
    EXPECT_EQ(r.recipients, (std::vector<std::string>{"guest@example.com", "shop@example.tw"}));
    EXPECT_EQ(r.message.find("\r\nBcc:"), std::string::npos);
    EXPECT_EQ(s.box().title, "傳送成功");
    EXPECT_EQ(s.box().icon, MsgRequest::Icon::Information);
    EXPECT_EQ(s.box().text, "郵件已傳送成功至\nguest@example.com");

    // Seven arguments sign in with their own account.
    s.sent.clear();
    globals()._xsmtphost = "mail.example.tw:2465";
    ASSERT_TRUE(s.send("boss@example.tw", "shop@example.tw", "s", "<HTML>x", "", "boss@example.tw", "own"));
    EXPECT_EQ(s.sent[0].host, "mail.example.tw:2465");
    EXPECT_EQ(s.sent[0].account, "boss@example.tw");
    EXPECT_EQ(s.sent[0].password, "own");
    EXPECT_EQ(s.sent[0].recipients, (std::vector<std::string>{"shop@example.tw", "boss@example.tw"}));
    EXPECT_NE(s.sent[0].message.find("text/html"), std::string::npos);
}

TEST(SendMailByGmail, EveryFailureIsFalseAndSaid) {
    MailSite s;
    s.capture({false, 67, "Login denied"});
    EXPECT_FALSE(s.send("shop@example.tw", "guest@example.com", "s", "b", ""));
    EXPECT_EQ(s.box().title, "傳送失敗");
    EXPECT_EQ(s.box().icon, MsgRequest::Icon::Stop);
    EXPECT_EQ(s.box().text, "錯誤代號:         67\n錯誤行號:          5\n錯誤訊息: Login denied");

    // Failures before sending name their step; nothing reaches the server.
    s.sent.clear();
    struct Case {
        std::function<void()> set;
        std::string from, to;
        int step;
    };
    const std::vector<Case> cases = {
        {[] { globals()._xsmtphost = "smtp://evil/x"; }, "shop@example.tw", "g@example.com", 1},
        {[] { globals()._xsmtpuser.clear(); }, "shop@example.tw", "g@example.com", 1},
        {[] { setMailPassword(""); }, "shop@example.tw", "g@example.com", 1},
        {[] {}, "shop@example.tw\r\nBcc: x@y.tw", "g@example.com", 2},
        {[] {}, "shop@example.tw", "g@example.com\r\nBcc: x@y.tw", 2},
        {[] {}, "shop@example.tw", " ", 2},
    };
    for (const Case& c : cases) {
        Globals& g = globals();
        g._xsmtphost = "smtp.gmail.com";
        g._xsmtpuser = "shop@example.tw";
        setMailPassword("settings-pw");
        c.set();
        EXPECT_FALSE(s.send(c.from, c.to, "s", "b", ""));
        EXPECT_EQ(s.box().title, "傳送失敗");
        EXPECT_NE(s.box().text.find("錯誤行號:          " + std::to_string(c.step)), std::string::npos)
            << s.box().text;
    }
    EXPECT_TRUE(s.sent.empty());
    EXPECT_FALSE(s.anyTextHas("settings-pw"));
}

TEST(SendMailByGmail, RealSocketsThatFail) {
    MailSite s;
    hdtest::Listener closing(hdtest::Listener::Mode::CloseAtOnce);
    for (int port : {hdtest::closedPort(), closing.port()}) {
        globals()._xsmtphost = "127.0.0.1:" + std::to_string(port);
        EXPECT_FALSE(s.send("shop@example.tw", "guest@example.com", "s", "b", "", "shop@example.tw",
                            "p@ss-in-no-text"));
        EXPECT_EQ(s.box().title, "傳送失敗");
        EXPECT_EQ(s.box().text.rfind("錯誤代號: ", 0), 0u) << s.box().text;
        EXPECT_NE(s.box().text.find("錯誤行號:          5"), std::string::npos);
    }
    EXPECT_FALSE(s.anyTextHas("p@ss-in-no-text"));
}

TEST(SendMailByGmail, ASendingTheUserStopsIsSaidAsNotSent) {
    MailSite s;
    // The user presses Cancel while the server still has the message in hand.
    setMailTransport([](const hd::net::SmtpRequest&) {
        TaskControl::ofThisThread()->cancel();
        return hd::net::SmtpResult{true, 0, {}};
    });
    EXPECT_FALSE(s.send("shop@example.tw", "guest@example.com", "s", "b", ""));
    EXPECT_EQ(s.box().kind, 'S');
    EXPECT_EQ(s.box().title, "訊息視窗");
    EXPECT_EQ(s.box().buttons, std::vector<int>{kOk});
    EXPECT_EQ(s.box().text, "郵件未傳送:已取消傳送");
}

TEST(SendMailByGmail, ARealServerTakesTheMessage) {
    MailSite s;
    hdtest::SmtpsServer server;
    ASSERT_GT(server.port(), 0);
    globals()._xsmtphost = server.host();
    const std::string ca = server.certificate();
    // The program's own transport, told to trust the test server's certificate.
    setMailTransport([ca](hd::net::SmtpRequest r) {
        r.caFile = ca;
        return hd::net::sendSmtps(r);
    });
    std::ofstream(s.dir / "日報.csv") << "a,b\n1,2\n";
    ASSERT_TRUE(s.send("shop@example.tw", "guest@example.com", "本日營業額", "<html>總計</html>",
                       (s.dir / "日報.csv").string()))
        << s.box().text;
    const QJsonObject got = server.received();
    EXPECT_EQ(got["auth"].toArray(), (QJsonArray{"shop@example.tw", "settings-pw"}));
    EXPECT_EQ(got["rcpt"].toArray(), (QJsonArray{"<guest@example.com>", "<shop@example.tw>"}));
    const std::string data = got["data"].toString().toStdString();
    EXPECT_NE(data.find("Subject: =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(data.find("text/html"), std::string::npos);
    EXPECT_NE(data.find("filename*=UTF-8''%E6%97%A5%E5%A0%B1.csv"), std::string::npos);
    EXPECT_EQ(data.find("Bcc"), std::string::npos);
    EXPECT_EQ(s.box().title, "傳送成功");
}

TEST(MailPassword, KeptByItsOwnerAlone) {
    MailSite s;
    struct stat st {};
    ASSERT_EQ(::stat(mailPasswordPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(mailPassword(), "settings-pw");
    ASSERT_TRUE(setMailPassword("新的 pw"));
    EXPECT_EQ(mailPassword(), "新的 pw");
    ASSERT_EQ(::stat(mailPasswordPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(setMailPassword(""));
    EXPECT_FALSE(fs::exists(mailPasswordPath()));
    EXPECT_EQ(mailPassword(), "");
}

TEST(Zdmail, HandsItsTextsToTheMailProgram) {
    MailSite s;
    const auto script = s.dir / "mailer.sh";
    const auto out = s.dir / "mailto.txt";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << out.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    const QByteArray oldMailer = qgetenv("MAILER");
    qputenv("MAILER", QByteArray::fromStdString(script.string()));
    std::string why;
    EXPECT_TRUE(zdmail("guest@example.com", "月報 \"六月\" 'x'", "a  b \"c\"", "", &why)) << why;
    std::ifstream in(out);
    const std::string url((std::istreambuf_iterator<char>(in)), {});
    const QString decoded = QUrl::fromPercentEncoding(QByteArray::fromStdString(url));
    EXPECT_TRUE(decoded.contains("subject=月報 \"六月\" 'x'")) << decoded.toStdString();
    EXPECT_TRUE(decoded.contains("body=a  b \"c\"")) << decoded.toStdString();
    EXPECT_TRUE(decoded.contains("to=guest@example.com")) << decoded.toStdString();

    // No mail program on this desktop: false, with the reason.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(s.dir.path().string()));
    EXPECT_FALSE(zdmail("", "", "", "", &why));
    EXPECT_FALSE(why.empty());
    qputenv("PATH", oldPath);
    if (oldMailer.isNull())
        qunsetenv("MAILER");
    else
        qputenv("MAILER", oldMailer);
}

}  // namespace
