#pragma once
// The station's serial ports and the port object every device window writes through (`zdmscom`).
//
// The settings number ports 1 to 12; the station's port map says which device file each number is
// and at what line settings it runs. A port is opened for one transmission and closed again right
// after, so the display, the drawer and the invoice printer can share one object in turn. Nothing
// here blocks for long or throws: a port that will not open sends nothing and says why.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSerialPort;

namespace hd::device {

enum class FlowControl { None, RtsCts };
enum class Parity { None, Even, Odd, Mark, Space };

struct LineSettings {
    int baudRate = 9600;
    int dataBits = 8;  // 5 to 8
    Parity parity = Parity::None;
    int stopBits = 1;  // 1 or 2
    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

struct PortDevice {
    std::string path;  // the device file, e.g. /dev/ttyUSB0
    LineSettings line;
    friend bool operator==(const PortDevice&, const PortDevice&) = default;
};

// Which device each port number is. Without an entry port N is /dev/ttyS<N-1> at 9600 8N1, so a
// station whose first serial port is COM1 needs no setting.
//
// The stored text (setting `_xcomports`) holds the entries that differ from that, separated by ';':
//     1=/dev/ttyUSB0;3=/dev/ttyS2,19200,7E1;4=/dev/ttyUSB1,9600
// Each entry is the port number, '=', the device path and optionally the speed and the framing
// (data bits, parity N/E/O/M/S, stop bits).
class PortMap {
public:
    static constexpr int kFirstPort = 1;
    static constexpr int kLastPort = 12;

    PortMap() = default;

    // Reads the stored text. Bad entries are skipped and the first one (with a count of others) is
    // described in `problem`; the good ones stand.
    static PortMap parse(std::string_view text, std::string* problem = nullptr);
    // The stored text: only the ports that differ from their default, in port order.
    std::string text() const;

    static PortDevice defaultDevice(int port);
    // The device of `port`; none outside 1 to 12.
    std::optional<PortDevice> device(int port) const;
    // False (and nothing changes) for a port outside 1 to 12, an empty path, a path holding ';' or
    // ',', or line settings a serial port cannot take.
    bool set(int port, PortDevice device);

    friend bool operator==(const PortMap&, const PortMap&) = default;

private:
    std::optional<PortDevice> entries_[kLastPort];
};

bool validLineSettings(const LineSettings& line);

// The serial-port object. It keeps a port number and a flow control between transmissions, as the
// device code sets them; open() opens the mapped device with the port's line settings and that
// flow control.
class SerialPort {
public:
    explicit SerialPort(PortMap ports = {});
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    void setPortMap(PortMap ports);
    const PortMap& portMap() const { return ports_; }

    void setCommPort(int port) { port_ = port; }
    int commPort() const { return port_; }
    // Takes effect at the next open().
    void setFlowControl(FlowControl flow) { flow_ = flow; }
    FlowControl flowControl() const { return flow_; }
    // Line settings of this object's own in place of the port map's (a site script that sets the
    // speed of its printer); none: the map's. Takes effect at the next open().
    void setLineOverride(std::optional<LineSettings> line) { lineOverride_ = line; }
    const std::optional<LineSettings>& lineOverride() const { return lineOverride_; }
    // The settings the next open() of commPort() uses.
    LineSettings lineSettings() const;

    // How long a write may wait for the device to take its bytes, on top of the time the bytes take
    // on the line at the port's speed.
    void setWriteTimeout(std::chrono::milliseconds timeout) { writeTimeout_ = timeout; }

    // Opens the device of commPort(). False, with lastError(), for a port outside 1 to 12, a missing
    // or busy device, or a file that is no serial device. Received bytes left from before are
    // dropped.
    bool open();
    bool isOpen() const;
    // Output the device has not taken by then is dropped, so closing never waits on the line.
    void close();

    // Writes and waits until the device has taken the bytes. False when the port is not open, or the
    // device did not take them in time (a peer holding CTS low, for one); what it did not take is
    // dropped.
    bool write(std::string_view bytes);

    // Count of received bytes waiting, and all of them.
    int inBufferCount();
    std::string input();
    // Waits up to `timeout` for a received byte; true when one is waiting.
    bool waitForInput(std::chrono::milliseconds timeout);

    const std::string& lastError() const { return error_; }

private:
    bool fail(std::string message);

    PortMap ports_;
    int port_ = 0;
    FlowControl flow_ = FlowControl::None;
    std::optional<LineSettings> lineOverride_;
    std::chrono::milliseconds writeTimeout_{500};
    std::unique_ptr<QSerialPort> serial_;
    std::string openPath_;
    int openBaud_ = 9600;
    std::string error_;
};

// One transmission: sets the object's port and, when given, a flow control for this transmission
// only, and opens. The destructor closes and gives the object its former flow control back.
class Transmission {
public:
    Transmission(SerialPort& port, int portNumber, std::optional<FlowControl> flow = std::nullopt);
    ~Transmission();
    Transmission(const Transmission&) = delete;
    Transmission& operator=(const Transmission&) = delete;

    bool opened() const { return opened_; }
    SerialPort& port() { return port_; }

private:
    SerialPort& port_;
    FlowControl saved_;
    bool opened_ = false;
};

// What a device operation did.
struct SendResult {
    enum class Status {
        NotSent,  // nothing to send: the device is off, no port, or not this model
        Sent,
        Failed,  // the port would not open or the device did not take the bytes; `error` says why
    };
    Status status = Status::NotSent;
    std::string error;

    static SendResult notSent() { return {}; }
    static SendResult sent() { return {Status::Sent, {}}; }
    static SendResult failure(std::string why) { return {Status::Failed, std::move(why)}; }
    bool wasSent() const { return status == Status::Sent; }
    bool failed() const { return status == Status::Failed; }
};

// Opens `portNumber` (with `flow` for this transmission, when given), writes `bytes` and closes.
SendResult transmit(SerialPort& port, int portNumber, std::string_view bytes,
                    std::optional<FlowControl> flow = std::nullopt);

}  // namespace hd::device
