#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/HttpClient.h"

namespace engine {

// A recording HTTP client for tests: every request is kept; a test completes them when it likes,
// or sets a reply that answers a URL on the next frame.
class FakeHttpClient : public HttpClient {
public:
    struct Request {
        std::string url;
        HttpOptions options;
    };

    explicit FakeHttpClient(MainThreadQueue& queue) : _queue(queue) {}

    void Get(std::string url, HttpOptions options, Done done) override;

    // Every request, in the order they came.
    const std::vector<Request>& requests() const { return _requests; }
    std::size_t pending() const { return _pending.size(); }

    // Completes the oldest pending request now; false when none waits.
    bool Complete(HttpResult result);
    // Completes the oldest pending request of `url` now; false when none waits.
    bool Complete(const std::string& url, HttpResult result);
    // From now on requests of `url` are answered with `result` when the main-thread queue drains.
    void Reply(std::string url, HttpResult result);

    static HttpResult Body(std::string body) { return {{}, std::move(body), 200}; }
    static HttpResult Error(std::string error, long status = 0) { return {std::move(error), {}, status}; }

private:
    struct Pending {
        std::string url;
        Done done;
    };
    MainThreadQueue& _queue;
    std::vector<Request> _requests;
    std::deque<Pending> _pending;
    std::map<std::string, HttpResult> _replies;
};

} // namespace engine
