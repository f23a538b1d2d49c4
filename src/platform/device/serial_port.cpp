/*
 * Maps numbered ports to device paths and line settings, and drives a `QSerialPort` with blocking
 * calls that are bounded in time. `PortMap` reads and writes its own text form; `SerialPort` looks
 * its number up there on each `open()`, and `write()` returns only when the bytes have left or the
 * time is up. `Transmission` ties opening and closing to a scope, and `transmit` uses it to send
 * one block and report the result.
 */
#include "platform/device/serial_port.h"
#include "platform/text/trimmed.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSerialPort>
#include <charconv>
#include <utility>

namespace hd::device {

namespace {

bool toInt(std::string_view s, int& out) {
    s = trimmedOf(s, " \t");
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text has to be used up, so "9600x" is refused, not read as 9600.
    return ec == std::errc() && end == s.data() + s.size();
}

// A letter's position here is cast to `Parity` and back, so the order must match that enumeration.
constexpr std::string_view kParityLetters = "NEOMS";

bool parseFraming(std::string_view s, LineSettings& line) {
    s = trimmedOf(s, " \t");
    if (s.size() != 3) return false;
    // Clearing this bit turns a lower-case ASCII letter into its capital, so "7e2" reads like
    // "7E2".
    const size_t parity = kParityLetters.find(char(s[1] & ~0x20));
    if (s[0] < '5' || s[0] > '8' || parity == std::string_view::npos || (s[2] != '1' && s[2] != '2'))
        return false;
    // Nothing is stored until all three characters have passed, so a refused text leaves `line` as
    // it was.
    line.dataBits = s[0] - '0';
    line.parity = static_cast<Parity>(parity);
    line.stopBits = s[2] - '0';
    return true;
}

QSerialPort::Parity qtParity(Parity p) {
    switch (p) {
        case Parity::Even:
            return QSerialPort::EvenParity;
        case Parity::Odd:
            return QSerialPort::OddParity;
        case Parity::Mark:
            return QSerialPort::MarkParity;
        case Parity::Space:
            return QSerialPort::SpaceParity;
        case Parity::None:
            break;
    }
    return QSerialPort::NoParity;
}

std::string portName(int port) {
    return "port " + std::to_string(port);
}

}  // namespace

bool validLineSettings(const LineSettings& line) {
    // `write()` divides by the speed, so a speed of zero must not get into a map.
    return line.baudRate > 0 && line.dataBits >= 5 && line.dataBits <= 8 &&
           (line.stopBits == 1 || line.stopBits == 2);
}

PortDevice PortMap::defaultDevice(int port) {
    // Device names count from 0 and ports from 1: port 1 is /dev/ttyS0.
    return {"/dev/ttyS" + std::to_string(port - 1), {}};
}

std::optional<PortDevice> PortMap::device(int port) const {
    if (port < kFirstPort || port > kLastPort) return std::nullopt;
    // Only ports that differ from their default have an entry; the others get their device worked
    // out on request.
    if (const auto& entry = entries_[port - 1]) return *entry;
    return defaultDevice(port);
}

bool PortMap::set(int port, PortDevice device) {
    if (port < kFirstPort || port > kLastPort) return false;
    // Semicolon and comma separate entries and fields in the text form, so a path holding one
    // could not be read back by `parse`.
    if (device.path.empty() || device.path.find_first_of(";,") != std::string::npos) return false;
    if (!validLineSettings(device.line)) return false;
    // Setting a port to its default clears the entry, which also keeps it out of `text()`.
    if (device == defaultDevice(port))
        entries_[port - 1].reset();
    else
        entries_[port - 1] = std::move(device);
    return true;
}

// Reads entries such as "3=/dev/ttyUSB0,19200,7E1", where speed and framing may be left off. A bad
// entry is skipped and the good ones still count; when a port is given twice, the later valid
// entry wins. `problem` may be null, and is set to an empty string when nothing was wrong.
PortMap PortMap::parse(std::string_view text, std::string* problem) {
    PortMap map;
    std::string first;
    int bad = 0;
    auto reject = [&](std::string_view entry, std::string_view why) {
        // Only the first bad entry is described and the rest are counted, so three bad ones end in
        // "(and 2 more)".
        if (bad++ == 0) first = "port entry \"" + std::string(entry) + "\": " + std::string(why);
    };
    while (!text.empty()) {
        const size_t semi = text.find(';');
        const std::string_view entry = trimmedOf(text.substr(0, semi), " \t");
        text = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
        if (entry.empty()) continue;
        const size_t eq = entry.find('=');
        int port = 0;
        if (eq == std::string_view::npos || !toInt(entry.substr(0, eq), port)) {
            reject(entry, "expected <port>=<device>");
            continue;
        }
        std::string_view rest = entry.substr(eq + 1);
        const size_t c1 = rest.find(',');
        // Without a comma `c1` is npos, so the whole rest is the path and the line settings keep
        // their defaults.
        PortDevice device{std::string(trimmedOf(rest.substr(0, c1), " \t")), {}};
        if (c1 != std::string_view::npos) {
            rest = rest.substr(c1 + 1);
            const size_t c2 = rest.find(',');
            if (!toInt(rest.substr(0, c2), device.line.baudRate)) {
                reject(entry, "bad speed");
                continue;
            }
            if (c2 != std::string_view::npos && !parseFraming(rest.substr(c2 + 1), device.line)) {
                reject(entry, "bad framing (e.g. 8N1)");
                continue;
            }
        }
        if (!map.set(port, device)) reject(entry, "port outside 1 to 12, or bad device or speed");
    }
    if (problem) {
        *problem = first;
        if (bad > 1) *problem += " (and " + std::to_string(bad - 1) + " more)";
    }
    return map;
}

std::string PortMap::text() const {
    std::string out;
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        const auto& entry = entries_[port - 1];
        if (!entry) continue;
        if (!out.empty()) out += ';';
        out += std::to_string(port) + '=' + entry->path;
        const LineSettings& line = entry->line;
        // Default settings are left out because `parse` starts from the same defaults. Framing is
        // found by its place after the speed, so it is never written without one.
        if (line != LineSettings{}) {
            out += ',' + std::to_string(line.baudRate);
            if (line.dataBits != 8 || line.parity != Parity::None || line.stopBits != 1) {
                out += ',';
                out += char('0' + line.dataBits);
                out += kParityLetters[size_t(line.parity)];
                out += char('0' + line.stopBits);
            }
        }
    }
    return out;
}

SerialPort::SerialPort(PortMap ports) : ports_(std::move(ports)) {}

SerialPort::~SerialPort() {
    close();
}

void SerialPort::setPortMap(PortMap ports) {
    // A port that is already open keeps its device and settings; the new map counts from the next
    // `open()`.
    ports_ = std::move(ports);
}

bool SerialPort::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

LineSettings SerialPort::lineSettings() const {
    // An override wins over the port's own entry, and a number outside the map falls back to the
    // defaults.
    if (lineOverride_) return *lineOverride_;
    const auto device = ports_.device(port_);
    return device ? device->line : LineSettings{};
}

bool SerialPort::isOpen() const {
    return serial_ && serial_->isOpen();
}

bool SerialPort::open() {
    // An open port is closed first, so that a changed number, map or setting takes effect.
    if (isOpen()) close();
    error_.clear();
    const auto device = ports_.device(port_);
    if (!device) return fail(portName(port_) + ": no such port (ports are 1 to 12)");
    if (!serial_) serial_ = std::make_unique<QSerialPort>();
    serial_->setPortName(QString::fromStdString(device->path));
    // The device opens non-blocking, so a port without a peer or carrier answers at once.
    if (!serial_->open(QIODevice::ReadWrite)) {
        const auto err = serial_->error();
        const char* why = err == QSerialPort::DeviceNotFoundError ? "no such device"
                          : err == QSerialPort::PermissionError   ? "in use or not permitted"
                                                                  : "cannot be opened as a serial port";
        // The text is fetched before `clearError()`, which resets it.
        const std::string qt = serial_->errorString().toStdString();
        serial_->clearError();
        return fail(portName(port_) + " (" + device->path + "): " + why +
                    (qt.empty() || qt == "Unknown error" ? "" : " (" + qt + ")"));
    }
    const LineSettings line = lineOverride_ ? *lineOverride_ : device->line;
    // The settings are applied to the open device, and the first one refused ends the chain. The
    // port is then closed again, so a failed `open()` never leaves it half set up.
    const bool set = serial_->setBaudRate(line.baudRate) &&
                     serial_->setDataBits(static_cast<QSerialPort::DataBits>(line.dataBits)) &&
                     serial_->setParity(qtParity(line.parity)) &&
                     serial_->setStopBits(line.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                     serial_->setFlowControl(flow_ == FlowControl::RtsCts ? QSerialPort::HardwareControl
                                                                          : QSerialPort::NoFlowControl);
    if (!set) {
        const std::string qt = serial_->errorString().toStdString();
        serial_->close();
        return fail(portName(port_) + " (" + device->path + "): line settings refused (" + qt + ")");
    }
    // Bytes that arrived before this point are dropped, so they are not mistaken for the answer to
    // the next request.
    serial_->clear(QSerialPort::Input);
    // Path and speed are kept as opened, because the map or the override may change before
    // `write()` needs them.
    openPath_ = device->path;
    openBaud_ = line.baudRate;
    return true;
}

void SerialPort::close() {
    if (!isOpen()) return;
    // What is still queued (a write given up on) is dropped, so close() never waits on it. Only then:
    // on a pseudo-terminal a flush also drops what the peer has not read yet.
    if (serial_->bytesToWrite() > 0) serial_->clear(QSerialPort::Output);
    serial_->close();
    serial_->clearError();
}

bool SerialPort::write(std::string_view bytes) {
    if (!isOpen()) return fail(portName(port_) + ": not open");
    if (bytes.empty()) return true;
    // Time the bytes take on the line (11 bits a byte covers every framing), twice over, plus the
    // timeout.
    const qint64 lineMs = qint64(bytes.size()) * 11 * 1000 / openBaud_;
    // For 91 bytes at 9600 baud the line time is 91 * 11 * 1000 / 9600 = 104 ms, so the budget is
    // the write timeout plus 208 ms. Both waiting loops below draw on this one budget.
    const qint64 budget = writeTimeout_.count() + 2 * lineMs;
    QElapsedTimer clock;
    clock.start();
    const auto timedOut = [&] {
        serial_->clear(QSerialPort::Output);
        return fail(portName(port_) + " (" + openPath_ + "): the device did not take " +
                    std::to_string(bytes.size()) + " bytes in time");
    };
    if (serial_->write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        const std::string qt = serial_->errorString().toStdString();
        serial_->clear(QSerialPort::Output);
        return fail(portName(port_) + " (" + openPath_ + "): write failed (" + qt + ")");
    }
    while (serial_->bytesToWrite() > 0) {
        const qint64 left = budget - clock.elapsed();
        // A wait that returns false is a timeout only if bytes are still queued; with none left
        // the loop simply ends.
        if (left <= 0 || (!serial_->waitForBytesWritten(int(left)) && serial_->bytesToWrite() > 0))
            return timedOut();
    }
    // Then until the driver's own queue has gone out on the line.
    for (;;) {
        int queued = 0;
        // A device that cannot report its queue counts as drained. Waiting here matters because
        // `transmit` closes the port as soon as `write()` returns.
        if (::ioctl(serial_->handle(), TIOCOUTQ, &queued) != 0 || queued <= 0) break;
        if (clock.elapsed() >= budget) return timedOut();
        ::usleep(2000);
    }
    return true;
}

int SerialPort::inBufferCount() {
    if (!isOpen()) return 0;
    // Moves what the driver has received into the object without waiting.
    serial_->waitForReadyRead(0);
    // A zero wait with nothing received leaves a timeout error on the object; it is cleared
    // because an empty buffer is no failure.
    serial_->clearError();
    return int(serial_->bytesAvailable());
}

std::string SerialPort::input() {
    if (!isOpen()) return {};
    inBufferCount();
    const QByteArray data = serial_->readAll();
    return std::string(data.constData(), size_t(data.size()));
}

bool SerialPort::waitForInput(std::chrono::milliseconds timeout) {
    if (!isOpen()) return false;
    if (serial_->bytesAvailable() > 0) return true;
    QElapsedTimer clock;
    clock.start();
    while (serial_->bytesAvailable() == 0) {
        // Each pass waits only for what remains of the timeout. A failed wait ends the loop, and
        // the answer then depends on whether any bytes are there.
        const qint64 left = timeout.count() - clock.elapsed();
        if (left <= 0 || !serial_->waitForReadyRead(int(left))) break;
    }
    serial_->clearError();
    return serial_->bytesAvailable() > 0;
}

// The flow control is saved before it is changed, and an empty `flow` leaves it alone. `open()`
// may fail, so callers check `opened()` before they write.
Transmission::Transmission(SerialPort& port, int portNumber, std::optional<FlowControl> flow)
    : port_(port), saved_(port.flowControl()) {
    port_.setCommPort(portNumber);
    if (flow) port_.setFlowControl(*flow);
    opened_ = port_.open();
}

Transmission::~Transmission() {
    // Runs after a failed open too, where `close()` does nothing. A port that was open before the
    // transmission is left closed, and the port number is not put back.
    port_.close();
    port_.setFlowControl(saved_);
}

SendResult transmit(SerialPort& port, int portNumber, std::string_view bytes,
                    std::optional<FlowControl> flow) {
    Transmission t(port, portNumber, flow);
    if (!t.opened()) return SendResult::failure(port.lastError());
    // The result takes the error text before `t` goes out of scope and closes the port.
    if (!port.write(bytes)) return SendResult::failure(port.lastError());
    return SendResult::sent();
}

}  // namespace hd::device
