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
        server_.set_read_timeout(std::chrono::seconds(2));
        server_.set_write_timeout(std::chrono::seconds(2));
        port_ = server_.bind_to_any_port("127.0.0.1");
    }
    ~TestHttpServer() { Stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    httplib::Server& server() { return server_; }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    bool stopping() const { return stopping_; }
    int hits() const { return hits_; }
    void CountHit() { ++hits_; }

    // Routes GET `path` to a fixed answer.
    void Answer(const std::string& path, int status, std::string body,
                std::string type = "application/json") {
        server_.Get(path, [this, status, body, type](const httplib::Request&, httplib::Response& res) {
            CountHit();
            res.status = status;
            res.set_content(body, type);
        });
    }
    // Routes GET `path` to a body of `size` bytes sent one byte every `stepMs` (declared length,
    // no chunked transfer).
    void AnswerSlowly(const std::string& path, size_t size, int stepMs) {
        server_.Get(path, [this, size, stepMs](const httplib::Request&, httplib::Response& res) {
            CountHit();
            res.set_content_provider(size, "application/json",
                                     [this, stepMs](size_t, size_t, httplib::DataSink& sink) {
                                         if (stopping_) return false;
                                         std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
                                         return sink.write(" ", 1);
                                     });
        });
    }

    void Start() {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        stopping_ = true;
        server_.stop();
        if (thread_.joinable()) thread_.join();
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
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> hits_{0};
};

}  // namespace test
