#pragma once
// HTTP GET requests. The request runs on a worker thread with a time limit and a size limit; its
// result reaches the caller on the main thread, on a later frame than the one that started it,
// so callers never deal with threads.
//
//   auto req = engine::web::WebRequest::Get("http://127.0.0.1:8080", "/iploc/",
//       [](const engine::web::WebResponse& r) { if (r.ok()) Use(r.body); else Log(r.error); });
//
// The completion does not run once the request is aborted or its engine is gone.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine::web {

struct WebResponse {
    int status = 0;     // HTTP status, 0 when no answer arrived
    std::string body;   // the answer's body (complete only when ok())
    std::string error;  // why it failed: transport error, HTTP status, limit; empty on success
    bool ok() const { return error.empty(); }
};

struct WebRequestOptions {
    double timeoutSeconds = 10;       // the whole exchange, connection to last byte
    size_t maxBodyBytes = 64 * 1024;  // larger answers fail
};

class WebRequest {
  public:
    using Completion = std::function<void(const WebResponse&)>;

    // `baseUrl` is "http://host[:port][/prefix]"; `path` is appended to it. A base that is not
    // http or https fails on a later frame with an error, like any other failure.
    static std::shared_ptr<WebRequest> Get(const std::string& baseUrl, const std::string& path,
                                           Completion completion, WebRequestOptions options = {});

    bool isDone() const;
    // The completion will not run.
    void Abort();

    // Requests still waiting for their answer on the current engine.
    static size_t pendingCount();

    struct Shared;
    explicit WebRequest(std::shared_ptr<Shared> shared) : _shared(std::move(shared)) {}

  private:
    std::shared_ptr<Shared> _shared;
};

// Splits "http://host:port/prefix" into "http://host:port" and "/prefix" (empty when none).
// False when the address is not http or https or has no host.
bool SplitUrl(const std::string& url, std::string& schemeHostPort, std::string& pathPrefix);

}  // namespace engine::web
