/*
 * Delivers raw bytes as print jobs, either to a CUPS queue over a fresh connection for each job or
 * by appending to a file per printer name. Both ways refuse a blank printer name and report
 * failure as false plus an optional message.
 */
#include "platform/device/raw_printer.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <fstream>
#include <system_error>

#include "platform/text/cp950.h"

namespace hd::device {

namespace {

// Callers may pass a null `error`; the result is false either way, so a failure can be returned in
// one statement.
bool failWith(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string cupsError() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "unknown error";
}

}  // namespace

CupsRawPrinter::CupsRawPrinter(std::chrono::milliseconds timeout, std::string server, int port)
    : timeout_(timeout), server_(std::move(server)), port_(port) {}

bool CupsRawPrinter::print(std::string_view printer, std::string_view bytes, std::string* error) {
    const std::string name(cp950::trim(printer));
    if (name.empty()) return failWith(error, "no printer name");
    const std::string host = server_.empty() ? std::string(cupsServer()) : server_;
    const int port = port_ > 0 ? port_ : ippPort();
    // A host that starts with a slash is a local socket path, where a port number means nothing,
    // so the message leaves it out.
    const std::string where =
        "printer \"" + name + "\" on " + host + (host.front() == '/' ? "" : ":" + std::to_string(port));
    int cancel = 0;
    http_t* http = httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                int(timeout_.count()), &cancel);
    if (!http) return failWith(error, where + ": print server not reachable");
    // Reads from the server give up after the timeout instead of waiting for ever.
    httpSetTimeout(http, double(timeout_.count()) / 1000.0, nullptr, nullptr);

    const auto fail = [&](int job, const std::string& what) {
        // The reason is read first, since cancelling the job or closing the connection may replace
        // CUPS's last error. Job 0 means none was created, so there is nothing to cancel.
        const std::string why = cupsError();
        if (job > 0) cupsCancelJob2(http, name.c_str(), job, 0);
        httpClose(http);
        return failWith(error, where + ": " + what + ": " + why);
    };
    const int job = cupsCreateJob(http, name.c_str(), "hourdesk", 0, nullptr);
    if (job <= 0) return fail(0, "job refused");
    if (cupsStartDocument(http, name.c_str(), job, "raw", CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
        return fail(job, "document refused");
    // An empty job skips the write but is still started and finished as a document.
    if (!bytes.empty() && cupsWriteRequestData(http, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
        return fail(job, "sending failed");
    if (cupsFinishDocument(http, name.c_str()) != IPP_STATUS_OK) return fail(job, "job not finished");
    httpClose(http);
    return true;
}

FileRawPrinter::FileRawPrinter(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path FileRawPrinter::fileFor(std::string_view printer) const {
    std::string file;
    for (char c : cp950::trim(printer)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        file += plain ? c : '_';
    }
    // Names made only of dots get an underscore in front: ".." becomes "_..", and then the
    // extension is added. "Bar/1" has already become "Bar_1" above.
    if (file.empty() || file.find_first_not_of('.') == std::string::npos) file = "_" + file;
    return folder_ / (file + ".prn");
}

bool FileRawPrinter::print(std::string_view printer, std::string_view bytes, std::string* error) {
    if (cp950::trim(printer).empty()) return failWith(error, "no printer name");
    std::error_code ec;
    // The error code is not looked at here; if the folder cannot be made, the stream fails to open
    // and the check at the end reports it.
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path path = fileFor(printer);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing before the check flushes the buffer, so a write that fails only at that point still
    // counts as a failure.
    out.close();
    if (!out) return failWith(error, "cannot write " + path.string());
    return true;
}

}  // namespace hd::device
