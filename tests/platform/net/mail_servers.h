#pragma once
// Mail servers on 127.0.0.1 for the mail tests: a port nobody listens on, a listener that closes
// every connection at once or keeps it silent, and a real SMTPS server (Python's ssl) with a
// certificate of its own that records what it was sent.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "support/tempdir.h"

namespace hdtest {

inline int boundSocket(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    *port = ntohs(a.sin_port);
    return fd;
}

// A port on 127.0.0.1 that refuses connections.
inline int closedPort() {
    int port = 0;
    ::close(boundSocket(&port));
    return port;
}

// Accepts connections and closes them at once, or holds them without a word.
class Listener {
public:
    enum class Mode { CloseAtOnce, Silent };
    explicit Listener(Mode mode) {
        fd_ = boundSocket(&port_);
        ::listen(fd_, 8);
        thread_ = std::thread([this, mode] {
            for (;;) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0 || stop_) {
                    if (c >= 0) ::close(c);
                    return;
                }
                if (mode == Mode::CloseAtOnce)
                    ::close(c);
                else
                    held_ = c;
            }
        });
    }
    ~Listener() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        if (held_ >= 0) ::close(held_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1, port_ = 0;
    std::atomic<int> held_{-1};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One message over SMTPS. `certificate()` is the trust anchor a client needs to accept it.
class SmtpsServer {
public:
    explicit SmtpsServer(bool refuseAuth = false) {
        const QString d = QString::fromStdString(dir_.path().string());
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/key.pem",
                                  "-out", d + "/cert.pem", "-days", "2", "-subj", "/CN=localhost", "-addext",
                                  "subjectAltName=IP:127.0.0.1,DNS:localhost"});
        openssl.waitForFinished(60000);
        QStringList args{HD_SMTPS_SERVER, d + "/cert.pem", d + "/key.pem", d + "/got.json"};
        if (refuseAuth) args << "refuse-auth";
        server_.start("python3", args);
        if (server_.waitForStarted(10000) && server_.waitForReadyRead(20000))
            port_ = server_.readLine().trimmed().toInt();
    }
    ~SmtpsServer() {
        if (server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
    int port() const { return port_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string certificate() const { return (dir_.path() / "cert.pem").string(); }
    // What the server received, once the client is done with it.
    QJsonObject received() {
        server_.waitForFinished(20000);
        QFile f(QString::fromStdString((dir_.path() / "got.json").string()));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

private:
    TempDir dir_;
    QProcess server_;
    int port_ = 0;
};

}  // namespace hdtest
