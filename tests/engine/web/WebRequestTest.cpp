/*
 * Checks web requests against small local servers: when and on which thread the answer arrives,
 * how failures are reported, and that an aborted request stays silent. A request returns at once,
 * and its callback runs later while the engine steps, so the tests pump frames until the callback
 * has stored a response. Address splitting is checked on its own, with no request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/web/WebRequest.h"
#include "sdk/TestHttpServer.h"

namespace {

using engine::web::WebRequest;
using engine::web::WebResponse;

// Steps frames until the answer arrives (bounded); returns the frames stepped.
int StepUntil(engine::Engine& engine, const std::optional<WebResponse>& got, int maxFrames = 4000) {
    // The pause of a millisecond gives the server time to answer between frames. The bound keeps a
    // lost answer from hanging the run, so callers must still check got afterwards.
    int frames = 0;
    while (!got && frames < maxFrames) {
        engine.Step();
        ++frames;
        if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

TEST(WebRequest, DeliversTheBodyOnALaterFrameOfTheMainThread) {
    test::TestHttpServer server;
    server.Answer("/iploc/", 200, R"({"law":"GDPR"})");
    server.Start();
    engine::Engine engine;
    std::optional<WebResponse> got;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id calledOn;
    int64_t startFrame = engine::Time::frameCount();
    int64_t deliveredFrame = -1;
    // The callback writes to locals by reference, so the test has to pump frames until it has run
    // before they go out of scope.
    WebRequest::Get(server.url(), "/iploc/", [&](const WebResponse& r) {
        got = r;
        calledOn = std::this_thread::get_id();
        deliveredFrame = engine::Time::frameCount();
    });
    EXPECT_FALSE(got);  // never inside the call
    StepUntil(engine, got);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok()) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, R"({"law":"GDPR"})");
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_GT(deliveredFrame, startFrame);
    EXPECT_EQ(WebRequest::pendingCount(), 0u);
}

TEST(WebRequest, ReportsEachKindOfFailureAsAnError) {
    test::TestHttpServer server;
    server.Answer("/error", 503, "busy", "text/plain");
    server.Answer("/huge", 200, std::string(5000, 'x'), "text/plain");
    server.AnswerSlowly("/slow", 10000, 20);
    server.Start();
    // One header byte every 50 ms: each read meets its timeout, the exchange never ends.
    test::DrippingServer dripping(50);
    const int closed = test::TestHttpServer::ClosedPort();
    struct Case {
        std::string base, path;
        double timeout;
        std::string fragment;
    } cases[] = {
        {server.url(), "/error", 10, "503"},
        {server.url(), "/huge", 10, "larger than 1000 bytes"},
        {server.url(), "/slow", 0.3, "no complete answer"},
        {dripping.url(), "/iploc/", 0.3, "no complete answer"},
        {"http://127.0.0.1:" + std::to_string(closed), "/iploc/", 10, ""},
        {"ftp://127.0.0.1", "/iploc/", 10, "not an http or https address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base + c.path);
        engine::Engine engine;
        std::optional<WebResponse> got;
        engine::web::WebRequestOptions options;
        options.timeoutSeconds = c.timeout;
        options.maxBodyBytes = 1000;
        WebRequest::Get(
            c.base, c.path, [&](const WebResponse& r) { got = r; }, options);
        StepUntil(engine, got);
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->ok());
        // An empty fragment is found at position 0 of any text, so for the closed port just the
        // failure is checked, not its wording.
        EXPECT_NE(got->error.find(c.fragment), std::string::npos) << got->error;
    }
}

TEST(WebRequest, AnAbortedRequestNeverCompletes) {
    test::TestHttpServer server;
    server.Answer("/iploc/", 200, "{}");
    server.Start();
    engine::Engine engine;
    bool called = false;
    auto request = WebRequest::Get(server.url(), "/iploc/", [&](const WebResponse&) { called = true; });
    // Aborted before a frame has run, so the answer cannot have been delivered yet. The request
    // still has to leave the pending count, but without its callback; 200 frames bound the wait.
    request->Abort();
    for (int i = 0; i < 200 && WebRequest::pendingCount() > 0; ++i) {
        engine.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(WebRequest::pendingCount(), 0u);
    EXPECT_FALSE(called);
}

TEST(WebRequest, SplitsAddressesIntoHostAndPathPrefix) {
    std::string host, prefix;
    ASSERT_TRUE(engine::web::SplitUrl("http://127.0.0.1:8080/geo/", host, prefix));
    EXPECT_EQ(host, "http://127.0.0.1:8080");
    EXPECT_EQ(prefix, "/geo");
    ASSERT_TRUE(engine::web::SplitUrl("https://example.org", host, prefix));
    // The prefix still held "/geo" from the call above, so this also shows that an address without
    // a path overwrites the old value.
    EXPECT_EQ(prefix, "");
    EXPECT_FALSE(engine::web::SplitUrl("file:///etc/passwd", host, prefix));
    EXPECT_FALSE(engine::web::SplitUrl("http://", host, prefix));
}

}  // namespace
