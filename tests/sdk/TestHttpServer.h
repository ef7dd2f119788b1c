#pragma once
// A local HTTP server for tests: 127.0.0.1 on an ephemeral port, serving from its own thread
// and stopped when it goes out of scope. Handlers may answer slowly; they see `stopping()` so
// nothing outlives the test.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

namespace test {

class TestHttpServer {
  public:
    TestHttpServer() {
        _server.set_read_timeout(std::chrono::seconds(2));
        _server.set_write_timeout(std::chrono::seconds(2));
        _port = _server.bind_to_any_port("127.0.0.1");
    }
    ~TestHttpServer() { Stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    httplib::Server& server() { return _server; }
    int port() const { return _port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    bool stopping() const { return _stopping; }
    int hits() const { return _hits; }
    void CountHit() { ++_hits; }

    // Routes GET `path` to a fixed answer.
    void Answer(const std::string& path, int status, std::string body,
                std::string type = "application/json") {
        _server.Get(path, [this, status, body, type](const httplib::Request&, httplib::Response& res) {
            CountHit();
            res.status = status;
            res.set_content(body, type);
        });
    }
    // Routes GET `path` to a body of `size` bytes sent one byte every `stepMs` (declared length,
    // no chunked transfer).
    void AnswerSlowly(const std::string& path, size_t size, int stepMs) {
        _server.Get(path, [this, size, stepMs](const httplib::Request&, httplib::Response& res) {
            CountHit();
            res.set_content_provider(size, "application/json",
                                     [this, stepMs](size_t, size_t, httplib::DataSink& sink) {
                                         if (_stopping) return false;
                                         std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
                                         return sink.write(" ", 1);
                                     });
        });
    }

    void Start() {
        _thread = std::thread([this] { _server.listen_after_bind(); });
        for (int i = 0; i < 2000 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        _stopping = true;
        _server.stop();
        if (_thread.joinable()) _thread.join();
    }

    // A port nothing listens on (bound, then released).
    static int ClosedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof(addr);
        int port = -1;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        if (fd >= 0) ::close(fd);
        return port;
    }

  private:
    httplib::Server _server;
    std::thread _thread;
    int _port = -1;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _hits{0};
};

// A raw server that accepts connections and answers each with an HTTP status line and headers
// one byte every `stepMs`, never finishing, the way a stalled or hostile server would.
class DrippingServer {
  public:
    explicit DrippingServer(int stepMs) : _stepMs(stepMs) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (_fd >= 0 && ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
            ::listen(_fd, 4) == 0 && ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~DrippingServer() {
        _stopping = true;
        if (_fd >= 0) ::shutdown(_fd, SHUT_RDWR);
        if (_thread.joinable()) _thread.join();
        if (_fd >= 0) ::close(_fd);
    }
    DrippingServer(const DrippingServer&) = delete;
    DrippingServer& operator=(const DrippingServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int connections() const { return _connections; }

  private:
    void Serve() {
        while (!_stopping) {
            int client = ::accept(_fd, nullptr, nullptr);
            if (client < 0) return;
            ++_connections;
            const std::string head = "HTTP/1.1 200 OK\r\nX-Padding: ";
            for (size_t i = 0; !_stopping; ++i) {
                const char c = i < head.size() ? head[i] : 'x';
                if (::send(client, &c, 1, MSG_NOSIGNAL) != 1) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(_stepMs));
            }
            ::close(client);
        }
    }

    int _stepMs;
    int _fd = -1;
    int _port = -1;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _connections{0};
    std::thread _thread;
};

}  // namespace test
