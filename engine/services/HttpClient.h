#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct HttpOptions {
    // Seconds to reach the server; > 0.
    double connectTimeoutSeconds = 10.0;
    // Seconds for the whole request, body included; > 0.
    double totalTimeoutSeconds = 30.0;
    // A longer body ends the request with an error; > 0.
    std::size_t maxBodyBytes = 1024 * 1024;
};

struct HttpResult {
    // Empty when the body arrived whole with a 2xx status (or from a file:// URL).
    std::string error;
    // The body as received; on an HTTP error status it holds the server's error page.
    std::string body;
    // The HTTP status; 0 when there was none (file:// URLs, no connection, time-out).
    long status = 0;

    bool ok() const { return error.empty(); }
};

// HTTP GET of http://, https:// and file:// URLs.
class HttpClient {
public:
    using Done = std::function<void(HttpResult)>;

    virtual ~HttpClient() = default;

    // Starts the request and returns at once. `done` runs exactly once, on the main thread (from the
    // engine's main-thread queue), never inside Get. A client destroyed with requests in flight
    // cancels them and calls none of their `done`s: the app is going away.
    virtual void Get(std::string url, HttpOptions options, Done done) = 0;
};

} // namespace engine
