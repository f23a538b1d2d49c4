#pragma once
// What the script host puts into the engine: handles over the window's controls, over an export
// program's rows, and the bridge to the caller's helpers. Scripts never see the Qt objects
// themselves, only these handles, wrapped so that a control is reached by its name.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/device/raw_printer.h"
#include "platform/device/serial_port.h"
#include "platform/script/script_host.h"

namespace hd::script {

class ControlHandle : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(bool visible READ visible WRITE setVisible)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(QVariant value READ value WRITE setValue)
    Q_PROPERTY(QString tooltip READ tooltip WRITE setTooltip)
    Q_PROPERTY(QStringList controls READ controls)
public:
    explicit ControlHandle(QObject* target) : target_(target) {}

    QString name() const;
    QString caption() const;
    void setCaption(const QString& c);
    bool visible() const;
    void setVisible(bool on);
    bool enabled() const;
    void setEnabled(bool on);
    QVariant value() const;
    void setValue(const QVariant& v);
    QString tooltip() const;
    void setTooltip(const QString& t);
    QStringList controls() const;

    // The control of that name among this one's, letter case aside; nullptr when there is none.
    Q_INVOKABLE QObject* child(const QString& name) const;

private:
    QObject* valueTarget() const;
    QPointer<QObject> target_;
};

class RowsHandle : public QObject {
    Q_OBJECT
public:
    explicit RowsHandle(ScriptRows& rows) : rows_(rows) {}
    Q_INVOKABLE QStringList columns() const { return rows_.columns(); }
    Q_INVOKABLE void rewind() { rows_.rewind(); }
    Q_INVOKABLE bool next() { return rows_.next(); }
    Q_INVOKABLE QVariantMap current() const;

private:
    ScriptRows& rows_;
};

class HelperBridge : public QObject {
    Q_OBJECT
public:
    HelperBridge(const std::map<QString, Helper>& helpers, std::function<void(bool inHelper)> pause)
        : helpers_(helpers), pause_(std::move(pause)) {}
    Q_INVOKABLE QVariant call(const QString& name, const QVariantList& args);

private:
    const std::map<QString, Helper>& helpers_;
    std::function<void(bool)> pause_;
};

// The caller's serial port, `oMscomm1`. Each operation answers "" or what went wrong, which the
// prelude throws.
class PortHandle : public QObject {
    Q_OBJECT
public:
    explicit PortHandle(device::SerialPort& port);
    Q_INVOKABLE int commPort() const;
    Q_INVOKABLE QString setCommPort(int port);
    Q_INVOKABLE QString settings() const;
    Q_INVOKABLE QString setSettings(const QString& text);
    Q_INVOKABLE int handshaking() const;
    Q_INVOKABLE QString setHandshaking(int mode);
    Q_INVOKABLE bool isOpen() const;
    Q_INVOKABLE QString open();
    Q_INVOKABLE void close();
    Q_INVOKABLE QString writeText(const QString& text);
    Q_INVOKABLE QString writeBytes(const QVariant& bytes);
    Q_INVOKABLE int inBufferCount();
    Q_INVOKABLE QString input();
    Q_INVOKABLE QVariantList inputBytes();

private:
    QString write(const std::string& bytes);
    device::SerialPort& port_;
};

// Raw jobs to the caller's printer, `oPrinter`.
class PrinterHandle : public QObject {
    Q_OBJECT
public:
    PrinterHandle(device::RawPrinter& printer, std::string name)
        : printer_(printer), name_(std::move(name)) {}
    Q_INVOKABLE QString name() const { return QString::fromStdString(name_); }
    Q_INVOKABLE QString writeText(const QString& text);
    Q_INVOKABLE QString writeBytes(const QVariant& bytes);
    Q_INVOKABLE QString endJob();
    bool pending() const { return !job_.empty(); }

private:
    device::RawPrinter& printer_;
    std::string name_, job_;
};

// The bytes of a script's array of numbers (0 to 255) or byte array; false for anything else.
bool scriptBytes(const QVariant& v, std::string& out);
// MSComm-style line settings, "9600,n,8,1": speed, parity n/e/o/m/s, data bits, stop bits.
QString lineSettingsText(const device::LineSettings& line);
std::optional<device::LineSettings> parseLineSettings(const QString& text);

}  // namespace hd::script
