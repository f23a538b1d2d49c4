// Mail composition, the SMTPS client against servers on 127.0.0.1, and the desktop's mail program.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QUrl>
#include <fstream>
#include <map>

#include "mail_servers.h"
#include "platform/net/mail_client.h"
#include "platform/net/mail_message.h"
#include "platform/net/smtp.h"

using namespace hd::net;

namespace {

// The headers of a message (up to the first blank line), unfolded, by lower-case name.
std::multimap<std::string, std::string> headersOf(const std::string& msg) {
    // A multimap keeps a repeated header as two entries, so count() can find a second one.
    std::multimap<std::string, std::string> h;
    const std::string head = msg.substr(0, msg.find("\r\n\r\n"));
    std::string unfolded;
    for (size_t i = 0; i < head.size(); ++i) {
        // A fold is a line end followed by a space. All three characters go, by i += 2 here and
        // the loop's own ++i, so the text on both sides is joined without a gap.
        if (head.compare(i, 3, "\r\n ") == 0) {
            i += 2;
            continue;
        }
        unfolded += head[i];
    }
    size_t start = 0;
    while (start < unfolded.size()) {
        size_t end = unfolded.find("\r\n", start);
        if (end == std::string::npos) end = unfolded.size();
        const std::string line = unfolded.substr(start, end - start);
        const size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        // Skips the colon and the one space after it, so each line must have the form "Name:
        // value".
        h.emplace(name, line.substr(colon + 2));
        start = end + 2;
    }
    return h;
}

// Decodes a header made of RFC 2047 words (B encoding) or plain text.
std::string decodeWords(const std::string& v) {
    if (v.rfind("=?UTF-8?B?", 0) != 0) return v;
    std::string out;
    size_t at = 0;
    while ((at = v.find("=?UTF-8?B?", at)) != std::string::npos) {
        // The opening mark is 10 characters long. Base64 holds no question mark, so the next "?="
        // closes the word; whatever stands between two words is skipped.
        const size_t end = v.find("?=", at + 10);
        out +=
            QByteArray::fromBase64(QByteArray::fromStdString(v.substr(at + 10, end - at - 10))).toStdString();
        at = end + 2;
    }
    return out;
}

// The decoded bodies of a message's parts: the first is the text, the rest the attachments.
std::vector<std::pair<std::string, std::string>> partsOf(const std::string& msg,
                                                         const std::string& boundary) {
    std::vector<std::pair<std::string, std::string>> parts;  // headers, decoded content
    // Splits a part at its blank line. The base64 decoder skips characters outside its alphabet,
    // so the line ends of wrapped content do no harm.
    auto decode = [](const std::string& part) {
        const size_t blank = part.find("\r\n\r\n");
        return std::make_pair(
            part.substr(0, blank),
            QByteArray::fromBase64(QByteArray::fromStdString(part.substr(blank + 4))).toStdString());
    };
    if (boundary.empty()) {
        parts.push_back(decode(msg));
        return parts;
    }
    const std::string sep = "--" + boundary;
    size_t at = msg.find(sep + "\r\n");
    while (at != std::string::npos) {
        const size_t begin = at + sep.size() + 2;
        // The content ends at the line end before the next separator; that line end belongs to the
        // separator, not to the part.
        const size_t next = msg.find("\r\n" + sep, begin);
        parts.push_back(decode(msg.substr(begin, next - begin)));
        // The final separator has two more dashes and ends the walk. With the boundary =_hd_test,
        // sep has 11 characters, so 13 are compared with --=_hd_test--. Each part must be followed
        // by a separator for this to work.
        at = msg.compare(next + 2, sep.size() + 2, sep + "--") == 0 ? std::string::npos : next + 2;
    }
    return parts;
}

MailMessage sample() {
    MailMessage m;
    m.from = "shop@example.tw";
    m.to = "guest@example.com";
    m.subject = "Monthly report";
    m.body = "Hello\nthere";
    m.date = "Wed, 05 Jun 2024 10:00:00 +0800";
    m.messageId = "abc@example.tw";
    m.boundary = "=_hd_test";
    return m;
}

TEST(MailMessage, ComposedByKind) {
    struct Case {
        const char* name;
        std::function<void(MailMessage&)> set;
        const char* contentType;  // of the text part
        int attachments;
    };
    // More than 30 characters of three UTF-8 bytes give over 120 of base64, too long for one line
    // of 78, so the subject has to be split and folded.
    const std::string longChinese = "營業日報表:本日入場人數與營業額彙總,含各班別收入及會員儲值明細(台北店)";
    const std::vector<Case> cases = {
        {"plain", [](MailMessage&) {}, "text/plain; charset=utf-8", 0},
        {"html in lower case", [](MailMessage& m) { m.body = "<html><body><b>日報</b></body></html>"; },
         "text/html; charset=utf-8", 0},
        {"almost html", [](MailMessage& m) { m.body = "<HTM>"; }, "text/plain; charset=utf-8", 0},
        {"chinese subject", [&](MailMessage& m) { m.subject = longChinese; }, "text/plain; charset=utf-8", 0},
        {"attachments",
         [](MailMessage& m) {
             // The length 7 keeps the zero byte and the 0xff in the content, which must come back
             // unaltered.
             m.attachments = {{"a.txt", "first file\n"}, {"營收.csv", std::string("x,y\r\n\x00\xff", 7)}};
         },
         "text/plain; charset=utf-8", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailMessage m = sample();
        c.set(m);
        const std::string msg = composeMessage(m);
        EXPECT_EQ(composeMessage(m), msg);  // the same inputs, the same bytes
        for (size_t i = 0; (i = msg.find('\n', i)) != std::string::npos; ++i) ASSERT_EQ(msg[i - 1], '\r');
        const auto h = headersOf(msg);
        EXPECT_EQ(h.count("bcc"), 0u);
        EXPECT_EQ(h.find("from")->second, "shop@example.tw");
        EXPECT_EQ(h.find("to")->second, "guest@example.com");
        EXPECT_EQ(h.find("mime-version")->second, "1.0");
        EXPECT_EQ(decodeWords(h.find("subject")->second), m.subject);
        for (size_t start = 0, end; (end = msg.find("\r\n", start)) != std::string::npos; start = end + 2)
            EXPECT_LE(end - start, 78u) << msg.substr(start, end - start);  // folded and wrapped
        // The boundary is passed only when there are attachments; an empty one makes partsOf take
        // the message as a single part.
        const auto parts = partsOf(msg, c.attachments ? m.boundary : "");
        ASSERT_EQ(parts.size(), size_t(1 + c.attachments));
        EXPECT_NE(parts[0].first.find("Content-Type: " + std::string(c.contentType)), std::string::npos)
            << parts[0].first;
        // The body's bare line feed survives because it travels inside the base64.
        EXPECT_EQ(parts[0].second, m.body);
        for (int i = 0; i < c.attachments; ++i) EXPECT_EQ(parts[1 + i].second, m.attachments[i].content);
        if (c.attachments) {
            EXPECT_NE(parts[1].first.find("filename=\"a.txt\""), std::string::npos);
            EXPECT_NE(parts[2].first.find("filename*=UTF-8''%E7%87%9F%E6%94%B6.csv"), std::string::npos)
                << parts[2].first;
        }
    }
}

TEST(MailMessage, NoTextStartsAHeaderOfItsOwn) {
    MailMessage m = sample();
    m.subject = "Report\r\nBcc: spy@example.com";
    const auto h = headersOf(composeMessage(m));
    EXPECT_EQ(h.count("bcc"), 0u);
    // The carriage return and the line feed each became a space, hence the two spaces, and the Bcc
    // text stays inside the subject.
    EXPECT_EQ(h.find("subject")->second, "Report  Bcc: spy@example.com");

    for (const char* bad :
         {"a@b.tw\r\nBcc: x@y", "a b@c.tw", "<a@b.tw>", "ab.tw", "@b.tw", "a@", "a@b@c", ""})
        EXPECT_FALSE(isPlainAddress(bad)) << bad;
    for (const char* good : {"a@b.tw", "first.last+tag@mail.example.com"})
        EXPECT_TRUE(isPlainAddress(good)) << good;
    // Semicolons and commas both separate, blanks are trimmed and the empty entry between two
    // commas is dropped.
    EXPECT_EQ(splitAddresses(" a@b.tw ; c@d.tw,,e@f.tw "),
              (std::vector<std::string>{"a@b.tw", "c@d.tw", "e@f.tw"}));
    EXPECT_TRUE(isHtmlBody("<HtMl>x"));
    EXPECT_FALSE(isHtmlBody(" <html>"));
}

TEST(Smtps, HostSettingBecomesTheUrl) {
    // A host without a port gets 465. Brackets keep the colons of an IPv6 address apart from the
    // one before the port.
    EXPECT_EQ(smtpsUrl("smtp.gmail.com"), "smtps://smtp.gmail.com:465");
    EXPECT_EQ(smtpsUrl("127.0.0.1:2465"), "smtps://127.0.0.1:2465");
    EXPECT_EQ(smtpsUrl("[::1]:2465"), "smtps://[::1]:2465");
    for (const char* bad :
         {"", "smtp://x", "x/y", "a@b", "host:0", "host:70000", "host:", "-x", "a b", "[::1"})
        EXPECT_FALSE(isPlainHost(bad)) << bad;
}

// The second recipient is not named in the message's To header, which makes it a blind copy. The
// one-second limits keep the failing cases short; the test that sends a whole message raises
// timeoutMs.
SmtpRequest request(const std::string& host) {
    SmtpRequest r;
    r.host = host;
    r.account = "shop@example.tw";
    r.password = "s3cret-pw";
    r.from = "shop@example.tw";
    r.recipients = {"guest@example.com", "shop@example.tw"};
    MailMessage m = sample();
    r.message = composeMessage(m);
    r.connectTimeoutMs = 1000;
    r.timeoutMs = 1000;
    return r;
}

TEST(Smtps, FailuresComeBackAsFailures) {
    hdtest::Listener closing(hdtest::Listener::Mode::CloseAtOnce);
    hdtest::Listener silent(hdtest::Listener::Mode::Silent);
    // The codes are libcurl's. A -1 means that a failure is required but its code is left open.
    const std::vector<std::pair<std::string, int>> cases = {
        {"127.0.0.1:" + std::to_string(hdtest::closedPort()), 7},  // could not connect
        {"127.0.0.1:" + std::to_string(closing.port()), -1},       // TLS cut off: any error
        {"127.0.0.1:" + std::to_string(silent.port()), 28},        // timed out
    };
    for (const auto& [host, code] : cases) {
        SCOPED_TRACE(host);
        const SmtpResult r = sendSmtps(request(host));
        EXPECT_FALSE(r.ok);
        if (code >= 0) {
            EXPECT_EQ(r.code, code) << r.message;
        } else {
            EXPECT_NE(r.code, 0);
        }
        EXPECT_FALSE(r.message.empty());
        EXPECT_EQ(r.message.find("s3cret-pw"), std::string::npos);
    }
}

TEST(Smtps, SendsOverTlsWithTheBlindCopyInTheEnvelopeOnly) {
    hdtest::SmtpsServer server;
    ASSERT_GT(server.port(), 0);
    SmtpRequest r = request(server.host());
    // The server's certificate is its own, made for this run, so the client can accept it only
    // when given it as the trust anchor.
    r.caFile = server.certificate();
    r.timeoutMs = 20000;
    const SmtpResult res = sendSmtps(r);
    ASSERT_TRUE(res.ok) << res.code << " " << res.message;
    // Waits for the server to end before reading its record, so it has to come after the send.
    const QJsonObject got = server.received();
    EXPECT_EQ(got["auth"].toArray(), (QJsonArray{"shop@example.tw", "s3cret-pw"}));
    EXPECT_EQ(got["from"].toString(), "<shop@example.tw>");
    EXPECT_EQ(got["rcpt"].toArray(), (QJsonArray{"<guest@example.com>", "<shop@example.tw>"}));
    // The record lacks the last line end, which is put back before the comparison.
    const std::string data = got["data"].toString().toStdString() + "\r\n";
    EXPECT_EQ(data, r.message);
    EXPECT_EQ(headersOf(data).count("bcc"), 0u);
}

TEST(Smtps, AServerNotTrustedIsRefused) {
    hdtest::SmtpsServer server;
    ASSERT_GT(server.port(), 0);
    const SmtpResult res = sendSmtps(request(server.host()));  // the system's trust store only
    EXPECT_FALSE(res.ok);
    // The peer's certificate failed the check (77: a machine without a trust store refuses all).
    EXPECT_TRUE(res.code == 60 || res.code == 77) << res.code << " " << res.message;
    // A missing key counts as null: operator[] on a QJsonObject that is not const adds the key
    // with a null value.
    EXPECT_TRUE(server.received()["data"].isNull());  // nothing was sent
}

// A mail program set up for xdg-email that writes the address it is handed to a file.
struct RecordingMailer {
    hdtest::TempDir dir;
    std::filesystem::path out = dir / "mailto.txt";
    // Read before the constructor sets MAILER. It is null when the variable was unset, which lets
    // the destructor tell that from an empty value.
    QByteArray oldMailer = qgetenv("MAILER");
    RecordingMailer() {
        const auto script = dir / "mailer.sh";
        // printf with %s writes the argument as it is, with no line end added. The stream is a
        // temporary, so the script is closed and complete before it is run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << out.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        qputenv("MAILER", QByteArray::fromStdString(script.string()));
    }
    ~RecordingMailer() {
        if (oldMailer.isNull())
            qunsetenv("MAILER");
        else
            qputenv("MAILER", oldMailer);
    }
    // The mailto address's fields, decoded.
    std::map<std::string, std::string> fields() const {
        QFile f(QString::fromStdString(out.string()));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray url = f.readAll();
        std::map<std::string, std::string> m;
        m["url"] = url.toStdString();
        const qsizetype q = url.indexOf('?');
        if (q < 0) return m;
        // Splitting comes before decoding, so an encoded & inside a subject does not end the
        // field.
        for (const QByteArray& kv : url.mid(q + 1).split('&')) {
            const qsizetype eq = kv.indexOf('=');
            m[kv.left(eq).toStdString()] = QUrl::fromPercentEncoding(kv.mid(eq + 1)).toStdString();
        }
        return m;
    }
};

TEST(MailClient, TextsReachTheMailProgramAsTheyAre) {
    RecordingMailer mailer;
    hdtest::TempDir files;
    const auto attach = files / "報表 \"一\".pdf";
    std::ofstream(attach) << "%PDF";
    MailDraft d;
    d.to = "guest@example.com";
    // Quotes, $() and backquotes would be altered or run if a shell took this text as code.
    d.subject = "日報 \"週三\" & 'more' ; $(rm -rf x) `id`";
    d.body = "第一行 with  two  blanks\n第二行 \"quoted\"";
    d.attachment = QString::fromStdString(attach.string());
    const MailClientResult r = openMailClient(d);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Read right after the call, so openMailClient must not return before the mail program has
    // written its file.
    auto f = mailer.fields();
    EXPECT_EQ(f["to"], "guest@example.com");
    EXPECT_EQ(f["subject"], d.subject.toStdString());
    // A line break in the body arrives as carriage return and line feed, the form mailto addresses
    // use.
    EXPECT_EQ(f["body"], "第一行 with  two  blanks\r\n第二行 \"quoted\"");
    EXPECT_EQ(f["attach"], attach.string());

    // Four blank texts: an empty message.
    std::filesystem::remove(mailer.out);
    ASSERT_TRUE(openMailClient({}).ok);
    EXPECT_EQ(mailer.fields()["url"], "mailto:");
    // A text of blanks counts as empty and adds no argument.
    EXPECT_EQ(mailClientArguments({" ", "", "  ", ""}), QStringList{"--utf8"});
}

TEST(MailClient, NoMailProgramIsAFailure) {
    EXPECT_FALSE(openMailClient({"a@b.tw", "s", "t", ""}, "hd-no-such-mail-program").ok);
    // A working mail program is set up, so the failure comes from the missing attachment.
    RecordingMailer mailer;
    MailDraft d;
    d.attachment = "/no/such/file.pdf";
    const MailClientResult r = openMailClient(d);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

}  // namespace
