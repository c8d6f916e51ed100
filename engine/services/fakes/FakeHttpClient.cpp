/*
 * Logs each GET, then either posts the reply set for exactly that URL or parks the callback until
 * a test completes it, oldest first or by URL.
 */
#include "engine/services/fakes/FakeHttpClient.h"

namespace engine {

void FakeHttpClient::Get(std::string url, HttpOptions options, Done done) {
    _requests.push_back({url, options});
    if (auto reply = _replies.find(url); reply != _replies.end()) {
        // The result is copied now, so a later Reply for this URL leaves an answer already posted
        // unchanged.
        _queue.Post([done = std::move(done), result = reply->second]() mutable { done(std::move(result)); });
        return;
    }
    _pending.push_back({std::move(url), std::move(done)});
}

bool FakeHttpClient::Complete(HttpResult result) {
    if (_pending.empty()) {
        return false;
    }
    Done done = std::move(_pending.front().done);
    _pending.pop_front();
    done(std::move(result));
    return true;
}

bool FakeHttpClient::Complete(const std::string& url, HttpResult result) {
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        if (it->url == url) {
            // Erased before the call, because a callback that issues another Get may grow the
            // deque and invalidate the iterator.
            Done done = std::move(it->done);
            _pending.erase(it);
            done(std::move(result));
            return true;
        }
    }
    return false;
}

void FakeHttpClient::Reply(std::string url, HttpResult result) {
    _replies[std::move(url)] = std::move(result);
}

} // namespace engine
