#pragma once
// The serial invoice printer (RPU420, WP520/560): its status exchange, the readiness check before a
// checkout (`chkrecpmach`), the probe of the check code (`checkrecp`), and the bytes of a serial
// invoice in each model's protocol.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/device_settings.h"
#include "platform/device/serial_port.h"

namespace hd::device {

inline constexpr std::string_view kPrinterInit{"\x1b\x40", 2};        // ESC @
inline constexpr std::string_view kStatusRequest{"\x10\x04\x01", 3};  // DLE EOT 1
// How long the printer has to answer the status request.
inline constexpr std::chrono::milliseconds kStatusWait{300};

struct StatusReply {
    bool ok = false;    // the exchange ran (the bytes went out)
    std::string bytes;  // what the printer answered, the status code first
    std::string error;  // why not, when !ok
    std::optional<unsigned char> code() const {
        if (bytes.empty()) return std::nullopt;
        return static_cast<unsigned char>(bytes.front());
    }
};

// On an open port: ESC @, DLE EOT 1, then up to `wait` for the answer.
StatusReply statusExchange(SerialPort& open, std::chrono::milliseconds wait = kStatusWait);

// "0" when the printer on `port` is ready or the check (4/7) is off; "1" when it is not, did not
// answer, or the port would not open. The exchange runs with flow control RTS/CTS; the object's own
// comes back after. Port 0 cannot be probed: "1" while the check is on.
std::string chkrecpmach(SerialPort& zdmscom, int port, const InvoicePrinterSettings& settings,
                        std::chrono::milliseconds wait = kStatusWait);

// The probe of the check code window: the status code the printer on `port` answers. A port unset
// or a device error comes with the `message` the window shows in an information box.
struct CheckrecpAnswer {
    enum class Kind {
        Code,         // `code` holds the decimal status code, "0" when nothing came back
        PortUnset,    // port 0: `message` says so
        DeviceError,  // the port would not open or take the bytes: `message`, and `error` why
    };
    Kind kind = Kind::Code;
    std::string code = "0";
    std::string message;
    std::string error;
};
inline constexpr std::string_view kCheckrecpCaption = "發票機機碼偵測視窗";
inline constexpr std::string_view kCheckrecpNote = "執行前請先確定發票機可正常列印";
inline constexpr std::string_view kCheckrecpPortUnset = "發票連接埠未設定";
inline constexpr std::string_view kCheckrecpDeviceError = "機器偵測有錯誤,請檢查機器連接是否正常";
// Runs with the flow control `own` has.
CheckrecpAnswer checkrecp(SerialPort& own, int port, std::chrono::milliseconds wait = kStatusWait);

// One row of a serial invoice's text (24 bytes; longer texts are cut, shorter padded). The rows
// that end a form say so: the page-break row ("*續下頁*"), after which the next form starts with the
// store block, and the last row of the invoice ("找零:"). A blank row is counted but not printed.
struct InvoiceRow {
    enum class Kind { Text, PageEnd, InvoiceEnd };
    std::string text;
    Kind kind = Kind::Text;
};

// The store block printed at the head of each form (4/61 '1').
struct StoreBlock {
    std::string name, taxId, address, tel;
};

// ESC @ and the rows in the model's protocol: the store block (or its blank stand-in) at the start
// and after each page end; each non-blank row; each form end as the model ends a form.
std::string serialInvoiceBytes(const std::vector<InvoiceRow>& rows, InvoiceModel model,
                               const std::optional<StoreBlock>& store);

// Sends the invoice on `port` (`pcomport`) with the object's flow control.
SendResult sendSerialInvoice(SerialPort& zdmscom, int port, const std::vector<InvoiceRow>& rows,
                             InvoiceModel model, const std::optional<StoreBlock>& store);

}  // namespace hd::device
