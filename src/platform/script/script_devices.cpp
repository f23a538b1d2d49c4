// The serial port and the raw printer as a site program reaches them: only the ones its caller set.
#include <QByteArray>
#include <cstring>

#include "platform/script/script_objects.h"
#include "platform/text/cp950.h"

namespace hd::script {

namespace {

// A letter's position is the numeric value of its device::Parity, in both directions: "o" is at 1,
// so it is parsed to parity 1 and parity 1 is shown as "o". The order must follow the enum.
constexpr const char* kParities = "neoms";

std::string cp950Bytes(const QString& text) {
    return cp950::toCp950(text.toStdString());
}

}  // namespace

// On failure `out` may hold the bytes before the bad one: [65, 300] leaves "A" and returns false.
// Callers use it only on true.
bool scriptBytes(const QVariant& v, std::string& out) {
    out.clear();
    if (v.metaType().id() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        out.assign(b.constData(), size_t(b.size()));
        return true;
    }
    if (!v.canConvert<QVariantList>()) return false;
    for (const QVariant& x : v.toList()) {
        bool ok = false;
        const double d = x.toDouble(&ok);
        // 65 goes through as one byte; 256 is out of range, and 6.5 fails because its whole part,
        // 6, differs from it.
        if (!ok || d < 0 || d > 255 || d != double(int(d))) return false;
        out += char(static_cast<unsigned char>(int(d)));
    }
    return true;
}

// The reverse of parseLineSettings: the text it gives has the same four parts in the same order.
QString lineSettingsText(const device::LineSettings& line) {
    return QString("%1,%2,%3,%4")
        .arg(line.baudRate)
        .arg(QChar(kParities[static_cast<int>(line.parity)]))
        .arg(line.dataBits)
        .arg(line.stopBits);
}

// All four parts must be good or nothing is returned. " 9600, N, 8, 1 " is read like "9600,n,8,1",
// since case and the spaces around a part do not matter.
std::optional<device::LineSettings> parseLineSettings(const QString& text) {
    const QStringList parts = text.trimmed().toLower().split(',');
    if (parts.size() != 4) return std::nullopt;
    bool okBaud = false, okBits = false, okStop = false;
    device::LineSettings line;
    line.baudRate = parts[0].trimmed().toInt(&okBaud);
    const QString parity = parts[1].trimmed();
    const char* at = parity.size() == 1 ? std::strchr(kParities, parity[0].toLatin1()) : nullptr;
    line.dataBits = parts[2].trimmed().toInt(&okBits);
    line.stopBits = parts[3].trimmed().toInt(&okStop);
    // strchr also finds the closing zero of kParities, and toLatin1 gives 0 for a character
    // outside Latin-1; without the last test such a character would become parity 5. A parity that
    // is not one character long leaves `at` null, which ends the test before parity[0] is read.
    if (!okBaud || !okBits || !okStop || !at || parity[0].toLatin1() == 0) return std::nullopt;
    line.parity = static_cast<device::Parity>(at - kParities);
    if (!device::validLineSettings(line)) return std::nullopt;
    return line;
}

// ---------------------------------------------------------------- the serial port

PortHandle::PortHandle(device::SerialPort& port) : port_(port) {}

int PortHandle::commPort() const {
    return port_.commPort();
}

// As in the other calls here that return a text for success or failure, empty means done; the
// prelude throws any other text as an Error in the script.
QString PortHandle::setCommPort(int port) {
    if (port == port_.commPort()) return {};
    return QString("the program prints on port %1 only").arg(port_.commPort());
}

QString PortHandle::settings() const {
    return lineSettingsText(port_.lineSettings());
}

QString PortHandle::setSettings(const QString& text) {
    const auto line = parseLineSettings(text);
    if (!line) return "settings \"" + text + "\" are not speed,parity,data bits,stop bits";
    port_.setLineOverride(*line);
    return {};
}

int PortHandle::handshaking() const {
    // Any flow control other than RTS/CTS reads as 0.
    return port_.flowControl() == device::FlowControl::RtsCts ? 2 : 0;
}

QString PortHandle::setHandshaking(int mode) {
    if (mode != 0 && mode != 2) return QString("handshaking %1 is not 0 (none) or 2 (RTS/CTS)").arg(mode);
    port_.setFlowControl(mode == 2 ? device::FlowControl::RtsCts : device::FlowControl::None);
    return {};
}

bool PortHandle::isOpen() const {
    return port_.isOpen();
}

QString PortHandle::open() {
    // Setting portOpen to true twice is no error; the second time does nothing.
    if (port_.isOpen()) return {};
    return port_.open() ? QString() : QString::fromStdString(port_.lastError());
}

void PortHandle::close() {
    port_.close();
}

QString PortHandle::write(const std::string& bytes) {
    return port_.write(bytes) ? QString() : QString::fromStdString(port_.lastError());
}

QString PortHandle::writeText(const QString& text) {
    return write(cp950Bytes(text));
}

QString PortHandle::writeBytes(const QVariant& bytes) {
    std::string raw;
    if (!scriptBytes(bytes, raw)) return "output takes a text or an array of byte values 0 to 255";
    return write(raw);
}

int PortHandle::inBufferCount() {
    return port_.inBufferCount();
}

QString PortHandle::input() {
    return QString::fromStdString(cp950::fromCp950(port_.input()));
}

QVariantList PortHandle::inputBytes() {
    QVariantList out;
    // Without the unsigned cast a byte such as 0xA4 would come out as -92 instead of 164 where
    // char is signed.
    for (const char c : port_.input()) out << int(static_cast<unsigned char>(c));
    return out;
}

// ---------------------------------------------------------------- the printer

QString PrinterHandle::writeText(const QString& text) {
    // Nothing is printed yet: texts and bytes gather in one job, in the order of the calls, until
    // endJob().
    job_ += cp950Bytes(text);
    return {};
}

QString PrinterHandle::writeBytes(const QVariant& bytes) {
    std::string raw;
    // The value is converted whole before it is added, so a bad array leaves the job as it was.
    if (!scriptBytes(bytes, raw)) return "output takes a text or an array of byte values 0 to 255";
    job_ += raw;
    return {};
}

QString PrinterHandle::endJob() {
    // Ending an empty job succeeds and prints nothing, so a second endJob() in a row sends no
    // blank job.
    if (job_.empty()) return {};
    std::string error;
    bool sent = false;
    { sent = printer_.print(name_, job_, &error); }
    // Cleared even when the job was refused, so a script that catches the error does not have the
    // same bytes sent again at the end of the run.
    job_.clear();
    return sent ? QString() : QString::fromStdString(error.empty() ? "the printer refused the job" : error);
}

}  // namespace hd::script
