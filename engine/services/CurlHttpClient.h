#pragma once

#include <memory>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/HttpClient.h"

namespace engine {

// HTTP GET on one worker thread that runs every request at once (so a hanging server holds up
// nobody else). Completions are posted to `queue`, which must outlive the client. Redirects are
// followed up to five times, to http(s) only; a status outside 200-299 is an error ("HTTP 404").
class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(MainThreadQueue& queue);
    // Cancels what is in flight and joins the worker; no completion is posted after it returns.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Get(std::string url, HttpOptions options, Done done) override;

private:
    struct Worker;
    std::unique_ptr<Worker> _worker;
};

} // namespace engine
