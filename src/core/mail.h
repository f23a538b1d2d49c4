#pragma once
// Mail from the procedure library: `zdmail` hands a message to the desktop's mail program, where
// the user finishes and sends it; `SendMailByGmail` sends one directly over SMTPS with the account of
// the mail settings. `M_Carray` splits a text into an array.
//
// Mail settings: the server `_xsmtphost` ("smtp.gmail.com" by default; "host:port" for another
// port than 465) and the account `_xsmtpuser` are in sysinit.ovl. The account's password is in the
// file `sysmail.key` of the working folder, readable by its owner alone (mode 0600); no backup
// copies it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/msgbox.h"
#include "platform/net/smtp.h"

namespace hd::core {

// Fills every element of `array` in turn with the pieces of `text` between the separators (blank
// separator: one blank); elements past the last piece become empty.
void M_Carray(std::string_view text, std::string_view separator, std::vector<std::string>& array);

// ---- the mail password
std::filesystem::path mailPasswordPath();
// The stored password, or "" when none is stored.
std::string mailPassword();
// Stores the password (mode 0600, replaced atomically); an empty one removes the file.
bool setMailPassword(const std::string& password, std::string* error = nullptr);

// ---- SendMailByGmail
// Where a composed message goes; the program sends through net::sendSmtps, tests put their own.
using MailTransport = std::function<net::SmtpResult(const net::SmtpRequest&)>;
void setMailTransport(MailTransport t);

// The files an attachments text names: one path, or up to 99 separated by ';' up to the first empty
// piece; paths that name no file are left out.
std::vector<std::string> mailAttachmentPaths(const std::string& attachments);

// What a send came to, for the window that sent it to show (core::showBox): whether the server
// took the message, and the box that says so: "傳送成功" with the recipients, "傳送失敗" with
// mailErrorText, or "郵件未傳送:已取消傳送" when the user stopped the sending.
struct [[nodiscard]] MailSent {
    bool sent = false;
    MsgRequest box;
    explicit operator bool() const { return sent; }
};

// Sends a message through the SMTPS server of the mail settings with a blind copy to the sender.
// Without `account` and `password` the settings' account and stored password sign in.
MailSent SendMailByGmail(const std::string& from, const std::string& to, const std::string& subject,
                         const std::string& body, const std::string& attachments,
                         const std::optional<std::string>& account = std::nullopt,
                         const std::optional<std::string>& password = std::nullopt);

// The error text of a failed send: the code, the step (1 settings, 2 addresses, 3 body,
// 4 attachments, 5 sending) and the message, as the failure box shows them.
std::string mailErrorText(int code, int step, const std::string& message);

// ---- zdmail
// Opens the desktop's mail program on a new message with these texts (each may be blank). False
// when no mail program took it; the reason is left in `error`.
bool zdmail(const std::string& to, const std::string& subject, const std::string& text,
            const std::string& attachment, std::string* error = nullptr);

}  // namespace hd::core
