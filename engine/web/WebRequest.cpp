/*
 * Performs each HTTP GET on a worker thread of its own and delivers the outcome by polling from
 * the engine's frame loop. Get builds one Shared block, starts Run on a thread and queues the
 * block in the current engine's WebService; Run fills in the response and raises `finished`; a
 * later Tick takes the block off the list and calls the completion. The caller's handle, the
 * worker and the list all hold the block by shared_ptr, so it lives as long as the slowest of
 * them. A DeadlineWatch inside Run cuts off an exchange that overruns.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

#include "engine/core/EngineService.h"
#include "engine/core/Time.h"

namespace engine::web {

// State shared by the caller's handle, the worker and the service. The worker writes only
// `response` and `finished`; `completion` and `worker` are handled on the engine's side, which is
// why they need no lock.
struct WebRequest::Shared {
    std::mutex mutex;
    WebResponse response;  // written by the worker, read once `finished`
    std::atomic<bool> finished{false};
    std::atomic<bool> aborted{false};
    Completion completion;
    int64_t startFrame = 0;
    std::chrono::steady_clock::time_point deadline;
    double timeoutSeconds = 0;
    std::thread worker;
};

namespace {

// Slack past the deadline before Tick stops waiting for a worker: with a 10 s timeout a request is
// given up after 11 s.
constexpr std::chrono::seconds kWorkerGrace{1};

std::string NoAnswerText(double seconds) {
    return "no complete answer within " + std::to_string(seconds) + " s";
}

// Calls `stop` from its own thread once `deadline` passes, and again every few milliseconds
// (until the socket exists there is nothing to stop), until disarmed.
class DeadlineWatch {
  public:
    DeadlineWatch(std::chrono::steady_clock::time_point deadline, std::function<void()> stop)
        : _thread([this, deadline, stop = std::move(stop)] {
              std::unique_lock<std::mutex> lock(_mutex);
              // True means disarmed in time, so `stop` is never called. A deadline already past
              // falls through at once.
              if (_wake.wait_until(lock, deadline, [this] { return _over; })) return;
              _fired = true;
              do {
                  // Called with the mutex held, so Disarm cannot get through in the middle of a
                  // stop.
                  stop();
              } while (!_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return _over; }));
          }) {}
    ~DeadlineWatch() { Disarm(); }
    DeadlineWatch(const DeadlineWatch&) = delete;
    DeadlineWatch& operator=(const DeadlineWatch&) = delete;

    // Once this returns the thread has been joined and `stop` will not run again, so what it
    // refers to may be destroyed. A second call, as from the destructor after an explicit one,
    // finds nothing to join.
    void Disarm() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _over = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }
    bool fired() const { return _fired; }

  private:
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _over = false;
    std::atomic<bool> _fired{false};
    std::thread _thread;  // last: it starts once the rest exists
};

// Owns the workers of one engine and hands their results over on the main thread.
class WebService {
  public:
    explicit WebService(Engine&) {}
    // A worker still waiting for a slow server is let go rather than waited for: it owns its
    // state, and an aborted request never calls back.
    ~WebService() {
        for (auto& r : _pending) {
            r->aborted = true;
            if (r->worker.joinable()) r->worker.detach();
        }
    }
    void Add(std::shared_ptr<WebRequest::Shared> r) { _pending.push_back(std::move(r)); }
    size_t count() const { return _pending.size(); }

    void Tick() {
        if (_pending.empty()) return;
        std::vector<std::shared_ptr<WebRequest::Shared>> ready;
        std::vector<std::shared_ptr<WebRequest::Shared>> givenUp;
        const auto now = std::chrono::steady_clock::now();
        for (auto it = _pending.begin(); it != _pending.end();) {
            auto& r = *it;
            // A request started in frame 10 that finishes within frame 10 still waits for frame
            // 11, so a completion never runs inside the frame that called Get.
            if (r->finished && Time::frameCount() > r->startFrame) {
                if (r->worker.joinable()) r->worker.join();
                // `r` refers into the list, so the pointer has to be copied out before erase
                // shifts the elements.
                ready.push_back(r);
                it = _pending.erase(it);
            } else if (!r->finished && now > r->deadline + kWorkerGrace) {
                // The worker ends its exchange at the deadline; one still busy after the grace
                // (a name lookup that hangs) is let go, as on shutdown.
                if (r->worker.joinable()) r->worker.detach();
                givenUp.push_back(r);
                it = _pending.erase(it);
            } else {
                ++it;
            }
        }
        // Completions may start new requests; they run after the list is consistent again.
        for (auto& r : ready) {
            // Checked at each request's turn, because a completion run earlier in this loop may
            // have aborted this one.
            if (r->aborted || !r->completion) continue;
            WebResponse response;
            {
                std::lock_guard<std::mutex> lock(r->mutex);
                response = std::move(r->response);
            }
            // Moved out so that whatever the callback captured is released after the call, even if
            // the caller keeps the request.
            auto completion = std::move(r->completion);
            completion(response);
        }
        for (auto& r : givenUp) {
            // The worker's late answer, if any, is not wanted.
            const bool wanted = !r->aborted.exchange(true);
            if (!wanted || !r->completion) continue;
            WebResponse response;
            response.error = NoAnswerText(r->timeoutSeconds);
            auto completion = std::move(r->completion);
            completion(response);
        }
    }

  private:
    std::vector<std::shared_ptr<WebRequest::Shared>> _pending;
};

using Service = EngineService<WebService, FramePhase::Routines>;

std::string StatusText(int status) {
    return "HTTP status " + std::to_string(status);
}

// Worker thread body. The result is gathered in the local `out` and published in one step at the
// end; failures become text in `error`, since an exception leaving a thread would terminate the
// process.
void Run(WebRequest::Shared& r, std::string base, std::string path, WebRequestOptions options) {
    WebResponse out;
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(options.timeoutSeconds);
    try {
        httplib::Client client(base);
        const auto timeout = std::chrono::duration_cast<std::chrono::microseconds>(limit);
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        client.set_write_timeout(timeout);
        bool tooLarge = false;
        bool tooSlow = false;
        std::string body;
        int status = 0;
        // The timeouts above restart with every byte, so a server that drips its answer would
        // never meet them; the watch ends the exchange at the deadline, in whatever phase it is.
        DeadlineWatch watch(r.deadline, [&client] { client.stop(); });
        auto result = client.Get(
            path,
            [&](const httplib::Response& response) {
                status = response.status;
                return !r.aborted.load();
            },
            [&](const char* data, size_t length) {
                if (r.aborted) return false;
                if (std::chrono::steady_clock::now() - start > limit) {
                    tooSlow = true;
                    return false;
                }
                // Tested before appending, so the buffer never exceeds the limit: with 65536
                // allowed and 65000 held, a chunk of 1000 bytes fails the request.
                if (body.size() + length > options.maxBodyBytes) {
                    tooLarge = true;
                    return false;
                }
                body.append(data, length);
                return true;
            });
        watch.Disarm();
        // An answer that completed just as the watch fired still counts as a success.
        if (watch.fired() && !result) tooSlow = true;
        out.status = status;
        // Our own reasons come first: returning false from a receiver also makes `result` fail,
        // and its generic cancel error would hide the real cause.
        if (tooLarge) {
            out.error = "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        } else if (tooSlow) {
            out.error = NoAnswerText(options.timeoutSeconds);
        } else if (!result) {
            out.error = httplib::to_string(result.error());
        } else if (status < 200 || status >= 300) {
            out.error = StatusText(status);
            out.body = std::move(body);
        } else {
            out.body = std::move(body);
        }
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.response = std::move(out);
    }
    // Must come last: Tick takes the response as soon as it sees this flag.
    r.finished = true;
}

}  // namespace

bool SplitUrl(const std::string& url, std::string& schemeHostPort, std::string& pathPrefix) {
    const auto sep = url.find("://");
    if (sep == std::string::npos) return false;
    const std::string scheme = url.substr(0, sep);
    if (scheme != "http" && scheme != "https") return false;
    const auto slash = url.find('/', sep + 3);
    schemeHostPort = url.substr(0, slash);
    if (schemeHostPort.size() <= sep + 3) return false;
    pathPrefix = slash == std::string::npos ? std::string() : url.substr(slash);
    while (!pathPrefix.empty() && pathPrefix.back() == '/') pathPrefix.pop_back();
    return true;
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& baseUrl, const std::string& path,
                                            Completion completion, WebRequestOptions options) {
    auto shared = std::make_shared<Shared>();
    shared->completion = std::move(completion);
    shared->startFrame = Time::frameCount();
    shared->timeoutSeconds = options.timeoutSeconds;
    shared->deadline = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(std::max(0.0, options.timeoutSeconds)));
    auto request = std::make_shared<WebRequest>(shared);
    Engine* engine = Engine::Current();
    if (!engine) {
        // With no engine there is no Tick to deliver anything, so the request comes back finished
        // and its completion never runs.
        shared->aborted = true;
        shared->finished = true;
        return request;
    }
    std::string base;
    std::string prefix;
    if (!SplitUrl(baseUrl, base, prefix)) {
        // No worker exists here, so no lock is needed; the block is still queued so that the error
        // arrives through Tick like other results.
        shared->response.error = "not an http or https address: '" + baseUrl + "'";
        shared->finished = true;
    } else {
        // Exactly one slash joins the parts if `path` has at most one: "/api" with "iploc" gives
        // "/api/iploc", and an empty path gives "/api/".
        std::string fullPath = prefix + (path.empty() || path.front() != '/' ? "/" : "") + path;
        // Everything is captured by value, so the worker depends on nothing that ends with this
        // call.
        shared->worker =
            std::thread([shared, base, fullPath, options] { Run(*shared, base, fullPath, options); });
    }
    Service::For(*engine).Add(shared);
    return request;
}

// A worker that has finished but is not yet joined counts as not done; Tick joins it shortly
// before the completion runs.
bool WebRequest::isDone() const {
    return _shared->finished && !_shared->worker.joinable();
}

// Only raises a flag and does not wait. The request stays in the pending count until Tick removes
// it.
void WebRequest::Abort() {
    _shared->aborted = true;
}

size_t WebRequest::pendingCount() {
    auto* s = Service::Find();
    return s ? s->count() : 0;
}

}  // namespace engine::web
