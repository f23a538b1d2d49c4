/*
 * Builds a mail from plain texts, sends it and answers with a box that says how it went.
 * SendMailByGmail first lets prepare check the settings, addresses and attachments in numbered
 * steps; the first step that fails ends the work before the network is touched. A finished request
 * goes through the installed transport, or net::sendSmtps when none is set, while waitOnNetwork
 * offers the cancel. The step number travels in Failure, where 0 means success. The password file
 * and the splitting of attachment lists serve prepare, and zdmail stands apart, handing a draft to
 * the desktop's mail program.
 */
#include "core/mail.h"

#include <QString>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <random>
#include <variant>

#include "core/accounts.h"
#include "core/globals.h"
#include "core/outcome.h"
#include "core/private_file.h"
#include "core/task.h"
#include "platform/net/mail_client.h"
#include "platform/net/mail_message.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

constexpr const char* kDefaultSmtpHost = "smtp.gmail.com";
constexpr int kMaxAttachments = 99;

// Holds an empty function until setMailTransport fills it; SendMailByGmail tests for that
// emptiness to choose net::sendSmtps.
MailTransport& transport() {
    static MailTransport t;
    return t;
}

// Gives two digits for each byte, so randomHex(16) is 32 characters long. A byte 0xA7 is split
// into 0xA and 0x7 and gives "a7".
std::string randomHex(int bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device rd;
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        const unsigned v = rd() & 0xFF;
        out += kHex[v >> 4];
        out += kHex[v & 0xF];
    }
    return out;
}

// Folds only the letters A to Z, whatever the locale; other bytes must be equal as they stand.
bool sameAddress(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Step 0 stands for "nothing failed", so every real failure must carry a step from 1 to 5. The
// code may well be 0 in a failure, as for a bad address.
struct Failure {
    int code = 0;
    int step = 0;
    std::string message;
};

// Steps 1 to 4: the request to send, or why there is none.
std::variant<net::SmtpRequest, Failure> prepare(const std::string& from, const std::string& to,
                                                const std::string& subject, const std::string& body,
                                                const std::string& attachments,
                                                const std::optional<std::string>& account,
                                                const std::optional<std::string>& password) {
    const Globals& g = globals();
    net::SmtpRequest r;
    // 1. The server and the account.
    r.host = std::string(cp950::trim(g._xsmtphost));
    if (r.host.empty()) r.host = kDefaultSmtpHost;
    if (!net::isPlainHost(r.host)) return Failure{3, 1, "the mail server setting is not a host name"};
    // The settings stand in only for an argument that was not given. An account or password given
    // as an empty text does not fall back to them and ends in code 67 below.
    r.account = account ? *account : std::string(cp950::trim(g._xsmtpuser));
    r.password = password ? *password : mailPassword();
    if (r.account.empty()) return Failure{67, 1, "no mail account is set"};
    if (r.password.empty()) return Failure{67, 1, "no password is stored for the mail account"};

    // 2. The message: sender and recipients, with the blind copy to the sender in the envelope only.
    net::MailMessage m;
    m.from = std::string(cp950::trim(from));
    m.to = to;
    if (!net::isPlainAddress(m.from)) return Failure{0, 2, "the sender is not one mail address: " + m.from};
    const std::vector<std::string> rcpt = net::splitAddresses(to);
    if (rcpt.empty()) return Failure{0, 2, "no recipient"};
    // One bad address stops the whole message; nothing goes to the good ones.
    for (const std::string& a : rcpt)
        if (!net::isPlainAddress(a)) return Failure{0, 2, "the recipient is not a mail address: " + a};
    r.from = m.from;
    r.recipients = rcpt;
    // A sender already among the recipients, in whatever letter case, is not added again, which
    // would put the same mailbox in the envelope twice. The header text in m.to stays as the
    // caller wrote it.
    bool senderListed = false;
    for (const std::string& a : rcpt) senderListed = senderListed || sameAddress(a, m.from);
    if (!senderListed) r.recipients.push_back(m.from);

    // 3. Subject and body (HTML by its first six characters).
    m.subject = subject;
    m.body = body;

    // 4. The attachments that exist.
    for (const std::string& path : mailAttachmentPaths(attachments)) {
        net::MailAttachment a;
        std::string err;
        // A file that exists but cannot be read fails the send, whereas a path that names no file
        // was already dropped by mailAttachmentPaths without a word.
        if (!readWholeFile(path, a.content, &err)) return Failure{0, 4, err};
        a.fileName = std::filesystem::path(path).filename().string();
        m.attachments.push_back(std::move(a));
    }
    m.date = net::mailDate(static_cast<long long>(std::time(nullptr)));
    const std::string domain = m.from.substr(m.from.find('@') + 1);
    m.messageId = randomHex(16) + "@" + domain;
    // The random part keeps a line of the body or of an attachment from matching the boundary,
    // which would split the message in the wrong place.
    m.boundary = "=_hd_" + randomHex(12);
    r.message = net::composeMessage(m);
    return r;
}

// Pads to ten columns: 67 becomes eight blanks and "67". A longer number is not cut, and 32 bytes
// hold any long long.
std::string rightAligned(long long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10lld", n);
    return buf;
}

}  // namespace

// The array's size on entry is the limit: it never grows, and pieces beyond it are dropped. `text`
// must not view an element of `array`, since the elements are overwritten while it is still being
// read.
void M_Carray(std::string_view text, std::string_view separator, std::vector<std::string>& array) {
    std::string sep(cp950::trim(separator));
    if (sep.empty()) sep = " ";
    size_t start = 0;
    for (std::string& element : array) {
        // The second test makes a separator at the very end give the same as no further piece: for
        // "a;" the second element is cleared.
        if (start > text.size() || (start == text.size() && start > 0)) {
            element.clear();
            continue;
        }
        size_t end = text.find(sep, start);
        if (end == std::string_view::npos) end = text.size();
        element.assign(text.substr(start, end - start));
        // One past the end marks the last piece as taken. With "a;b" and three elements, start
        // goes 0, 2, 4, and as 4 is greater than 3 the third is cleared.
        start = end == text.size() ? text.size() + 1 : end + sep.size();
    }
}

std::filesystem::path mailPasswordPath() {
    return globals().workDir / "sysmail.key";
}

// A file that cannot be read counts as no password, which prepare reports as code 67. The line
// break that setMailPassword appends is taken off again; blanks stay, as they may belong to the
// password.
std::string mailPassword() {
    std::string s;
    if (!readWholeFile(mailPasswordPath(), s, nullptr, 4096)) return {};
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

bool setMailPassword(const std::string& password, std::string* error) {
    if (password.empty()) {
        std::error_code ec;
        // Removing a file that is not there sets no error code, so clearing a password twice
        // succeeds both times.
        std::filesystem::remove(mailPasswordPath(), ec);
        if (ec && error) *error = ec.message();
        return !ec;
    }
    return writePrivateFile(mailPasswordPath(), password + "\n", error);
}

// An empty function brings net::sendSmtps back. Set it before a send starts, because the sending
// work reads it.
void setMailTransport(MailTransport t) {
    transport() = std::move(t);
}

std::vector<std::string> mailAttachmentPaths(const std::string& attachments) {
    std::vector<std::string> out;
    if (attachments.empty()) return out;
    std::vector<std::string> pieces(1, attachments);
    // A text without ';' is taken whole as one path. Otherwise 99 empty elements are laid out
    // first, because M_Carray fills only what is there.
    if (attachments.find(';') != std::string::npos) {
        pieces.assign(kMaxAttachments, std::string());
        M_Carray(attachments, ";", pieces);
    }
    for (const std::string& p : pieces) {
        const std::string path(cp950::trim(p));
        // Unused elements are empty too, so this ends the loop after the last piece; it also means
        // "a;;b" yields only a.
        if (path.empty()) break;
        // With an error code passed in, a path that cannot be examined counts as no file instead
        // of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) out.push_back(path);
    }
    return out;
}

std::string mailErrorText(int code, int step, const std::string& message) {
    return "錯誤代號: " + rightAligned(code) + "\n錯誤行號: " + rightAligned(step) + "\n錯誤訊息: " + message;
}

MailSent SendMailByGmail(const std::string& from, const std::string& to, const std::string& subject,
                         const std::string& body, const std::string& attachments,
                         const std::optional<std::string>& account,
                         const std::optional<std::string>& password) {
    auto prepared = prepare(from, to, subject, body, attachments, account, password);
    Failure failure;
    if (auto* r = std::get_if<net::SmtpRequest>(&prepared)) {
        // The transfer on a thread of its own; the window says it is sending and can stop it.
        net::SmtpResult res;
        // The work uses `r` and `res` by reference, both local to this function, so waitOnNetwork
        // must be finished with it when it returns.
        const bool sent = waitOnNetwork(globals().english() ? "Sending mail" : "郵件傳送中",
                                        [&](const std::atomic<bool>* cancel) {
                                            r->cancel = cancel;
                                            res = transport() ? transport()(*r) : net::sendSmtps(*r);
                                        });
        // Stands ahead of the cancelled return, so that the request's password is wiped on that
        // path as well.
        wipe(r->password);
        if (!sent) {
            const bool en = globals().english();
            const Outcome cancelled = Outcome::info(en ? "The mail was not sent: the sending was cancelled"
                                                       : "郵件未傳送:已取消傳送");
            return {false, describeMessage(cancelled.boxText(), en)};
        }
        // When the server took the message, `failure` keeps its step 0, and that alone selects the
        // success box below.
        if (!res.ok)
            failure =
                Failure{res.code, 5, res.message.empty() ? "the server refused the message" : res.message};
    } else {
        failure = std::get<Failure>(prepared);
    }
    // The box is returned and not shown here. Its kind is 'S' for a failure too; title and icon
    // tell the two apart.
    MsgRequest box;
    box.kind = 'S';
    box.buttons = {kOk};
    if (failure.step == 0) {
        box.title = "傳送成功";
        box.icon = MsgRequest::Icon::Information;
        box.text = "郵件已傳送成功至\n" + to;
    } else {
        box.title = "傳送失敗";
        box.icon = MsgRequest::Icon::Stop;
        box.text = mailErrorText(failure.code, failure.step, failure.message);
    }
    return {failure.step == 0, box};
}

// True means that the mail program took the draft, not that a mail was sent. `error` is left
// untouched on success.
bool zdmail(const std::string& to, const std::string& subject, const std::string& text,
            const std::string& attachment, std::string* error) {
    net::MailDraft d{QString::fromStdString(to), QString::fromStdString(subject),
                     QString::fromStdString(text), QString::fromStdString(attachment)};
    const net::MailClientResult r = net::openMailClient(d);
    if (!r.ok && error) *error = r.error.toStdString();
    return r.ok;
}

}  // namespace hd::core
