#pragma once
// Sending one composed message over SMTP with implicit TLS (SMTPS), signed in with an account. The
// server's certificate and name are always checked; a connection and a whole transfer have limits.
#include <atomic>
#include <string>
#include <vector>

#include "platform/net/wait_limit.h"

namespace hd::net {

struct SmtpRequest {
    std::string host;                     // "smtp.example.com" (port 465) or "host:port"; "[v6 address]:port"
    std::string account;                  // user name for the sign-in
    std::string password;                 // never written to any text this layer gives back
    std::string from;                     // envelope sender
    std::vector<std::string> recipients;  // envelope recipients (blind copies included)
    std::string message;                  // the composed message, CRLF lines
    int connectTimeoutMs = kAnswerWaitMs;
    int timeoutMs = 120000;  // the whole transfer
    std::string caFile;      // an extra trust anchor (a site's own relay); empty: the system's store
    const std::atomic<bool>* cancel = nullptr;  // becoming true ends the transfer (a failure)
};

struct SmtpResult {
    bool ok = false;
    int code = 0;         // libcurl's result code (0 on success)
    std::string message;  // what went wrong, without the password
    bool cancelled = false;  // ended by `cancel`
};

// Whether a host setting is a plain host name or address, with an optional port.
bool isPlainHost(const std::string& host);
// The URL the request goes to: "smtps://host:465" or "smtps://host:port".
std::string smtpsUrl(const std::string& host);

SmtpResult sendSmtps(const SmtpRequest& r);

}  // namespace hd::net
