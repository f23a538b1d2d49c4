/*
 * Serves HTTP on a loopback port chosen by the system, one connection at a time, on a thread of
 * its own. The constructor binds and listens before it starts the thread, so the address can be
 * used at once. Each request is read whole, split into a method name and decoded form fields,
 * recorded, and passed to the handler, whose text becomes the reply body. The handler and the
 * recorded calls are shared with the test thread under one mutex.
 */
#pragma once
// A cloud back office on 127.0.0.1 for the tests: takes the component's form posts, keeps each call
// (method and fields) and answers what the test's handler says.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hdtest {

struct BackOfficeCall {
    std::string method;
    std::map<std::string, std::string> fields;
    // A field that was not sent and one sent empty both give an empty string.
    std::string field(const std::string& n) const {
        auto it = fields.find(n);
        return it == fields.end() ? std::string() : it->second;
    }
};

class FakeBackOffice {
public:
    using Handler = std::function<std::string(const BackOfficeCall&)>;
    explicit FakeBackOffice(Handler h = {}) : handler_(std::move(h)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port stays 0, which makes the system pick a free one; getsockname then tells which.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // Shutting the socket down wakes the thread blocked in accept, which then fails and ends
    // serve(); join must come after that or it would wait forever.
    ~FakeBackOffice() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void setHandler(Handler h) {
        std::lock_guard<std::mutex> l(m_);
        handler_ = std::move(h);
    }
    void setStatus(int s) { status_ = s; }
    std::vector<BackOfficeCall> calls() {
        std::lock_guard<std::mutex> l(m_);
        return calls_;
    }
    std::vector<std::string> methods() {
        std::vector<std::string> out;
        for (const auto& c : calls()) out.push_back(c.method);
        return out;
    }

private:
    static std::string decode(const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+')
                out += ' ';
            else if (s[i] == '%' && i + 2 < s.size()) {
                // A percent sign needs two characters after it, so C%271 gives C'1; a shorter tail
                // is kept as it is.
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else
                out += s[i];
        }
        return out;
    }
    void serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string req;
            char buf[65536];
            size_t headerEnd = std::string::npos, want = 0;
            // A request may arrive in pieces. With the header ending at 150 and a body of 40,
            // reading goes on until 194 bytes are in.
            for (;;) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
                if (headerEnd == std::string::npos &&
                    (headerEnd = req.find("\r\n\r\n")) != std::string::npos) {
                    const size_t cl = req.find("Content-Length: ");
                    want = cl == std::string::npos ? 0 : std::stoul(req.substr(cl + 16));
                }
                if (headerEnd != std::string::npos && req.size() >= headerEnd + 4 + want) break;
            }
            BackOfficeCall call;
            // For "POST /Get_data_count HTTP/1.1" the spaces are at 4 and 20, so 14 characters
            // from 6 give the method without its slash.
            const size_t sp = req.find(' '), sp2 = req.find(' ', sp + 1);
            if (sp != std::string::npos && sp2 != std::string::npos)
                call.method = req.substr(sp + 2, sp2 - sp - 2);
            if (headerEnd != std::string::npos) {
                const std::string body = req.substr(headerEnd + 4);
                size_t i = 0;
                while (i < body.size()) {
                    size_t amp = body.find('&', i);
                    if (amp == std::string::npos) amp = body.size();
                    const std::string kv = body.substr(i, amp - i);
                    const size_t eq = kv.find('=');
                    // Pairs are split before decoding, so an encoded & or = inside a value does no
                    // harm. A repeated name keeps its last value.
                    call.fields[decode(kv.substr(0, eq))] =
                        eq == std::string::npos ? "" : decode(kv.substr(eq + 1));
                    i = amp + 1;
                }
            }
            std::string reply;
            {
                // The handler runs under the lock, so it must not call calls(), methods() or
                // setHandler() on this office: the mutex is not recursive.
                std::lock_guard<std::mutex> l(m_);
                calls_.push_back(call);
                if (handler_) reply = handler_(call);
            }
            const std::string resp = "HTTP/1.1 " + std::to_string(status_.load()) +
                                     " OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                                     std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n" + reply;
            ::send(c, resp.data(), resp.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> status_{200};
    std::mutex m_;
    std::vector<BackOfficeCall> calls_;
    std::thread thread_;
};

}  // namespace hdtest
