#pragma once
// Raw bytes to a named printer, untouched by any driver: the drawer pulse through a receipt or
// e-invoice printer, ESC/POS output of receipts. The station prints through CUPS; tests write files.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace hd::device {

class RawPrinter {
public:
    virtual ~RawPrinter() = default;
    // Sends `bytes` as one job to `printer`. False, with the reason in `error`, when the printer
    // does not take it.
    virtual bool print(std::string_view printer, std::string_view bytes, std::string* error) = 0;
};

// A raw job ("application/vnd.cups-raw") on the CUPS queue of that name. Every exchange with the
// server is bounded by the timeout, so a server that does not answer fails the job instead of
// holding the caller.
class CupsRawPrinter final : public RawPrinter {
public:
    // The server and port CUPS is configured for (CUPS_SERVER, client.conf), unless given.
    explicit CupsRawPrinter(std::chrono::milliseconds timeout = std::chrono::seconds(5),
                            std::string server = {}, int port = 0);
    bool print(std::string_view printer, std::string_view bytes, std::string* error) override;

private:
    std::chrono::milliseconds timeout_;
    std::string server_;
    int port_;
};

// Appends each job to a file named after the printer in a folder (characters other than letters,
// digits, '-', '_' and '.' become '_'), for tests and for stations that capture output.
class FileRawPrinter final : public RawPrinter {
public:
    explicit FileRawPrinter(std::filesystem::path folder);
    bool print(std::string_view printer, std::string_view bytes, std::string* error) override;
    std::filesystem::path fileFor(std::string_view printer) const;

private:
    std::filesystem::path folder_;
};

}  // namespace hd::device
