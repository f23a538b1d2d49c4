#pragma once
// An Internet mail message as it goes over SMTP: headers, a plain or HTML body in UTF-8 and files
// attached in base64. Composing is a pure function of its inputs, so the same message always comes
// out byte for byte.
#include <string>
#include <string_view>
#include <vector>

namespace hd::net {

struct MailAttachment {
    std::string fileName;  // the name the recipient sees (no folder)
    std::string content;   // the file's bytes
};

struct MailMessage {
    std::string from;     // the sender's address
    std::string to;       // one address or several, separated by ',' or ';'
    std::string subject;  // UTF-8
    std::string body;     // UTF-8; HTML when it starts with "<HTML>" in any case
    std::vector<MailAttachment> attachments;
    std::string date;       // the Date header as written ("Wed, 05 Jun 2024 10:00:00 +0800")
    std::string messageId;  // without the angle brackets
    std::string boundary;   // the multipart boundary; used only with attachments
};

// Whether the body is sent as HTML: its first six characters, in capitals, are "<HTML>".
bool isHtmlBody(std::string_view body);

// The addresses of a To text, trimmed, blanks dropped.
std::vector<std::string> splitAddresses(std::string_view to);
// Whether a text is one plain address (local@domain, no blanks, controls or brackets): what may go
// into a header and the SMTP envelope without changing either.
bool isPlainAddress(std::string_view address);

// The whole message, lines ending in CRLF. A subject that is not plain ASCII is written as RFC 2047
// encoded words; the blind copy to the sender is for the envelope alone and never appears here.
std::string composeMessage(const MailMessage& m);

// RFC 5322 date of a moment (seconds since the epoch) in local time.
std::string mailDate(long long epochSeconds);

}  // namespace hd::net
