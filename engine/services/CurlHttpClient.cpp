// One thread drives a curl multi handle: new requests are handed over under a lock and the
// thread is woken; finished transfers post their result to the main-thread queue. Destruction
// wakes the thread, which drops every transfer without calling back.
#include "engine/services/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

// curl keeps raw pointers into this object (write target, error buffer, private pointer), so it
// must stay at one address until its easy handle is cleaned up. Moving the owning unique_ptr
// between vectors leaves that address unchanged.
struct Transfer {
    std::string url;
    HttpOptions options;
    HttpClient::Done done;
    std::string body;
    // Set by WriteBody so that Finish can name the size limit instead of passing on curl's generic
    // write error.
    bool overLimit = false;
    char error[CURL_ERROR_SIZE] = {};
    CURL* easy = nullptr;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Tested before appending, so the body never outgrows the limit: with a limit of 10 and 8
    // bytes held, 2 more fit but 3 end the transfer.
    if (t.body.size() + n > t.options.maxBodyBytes) {
        t.overLimit = true;
        return 0; // curl ends the transfer with a write error
    }
    t.body.append(data, n);
    return n;
}

// The cast truncates, so adding 0.5 rounds to the nearest: 0.0126 s becomes 13.1 and then 13.
long Milliseconds(double seconds) {
    return static_cast<long>(seconds * 1000.0 + 0.5);
}

std::string OverLimit(const Transfer& t) {
    return "body larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
}

// Needs a live easy handle, because the status is read from it, and moves the body out, so it runs
// once per transfer and before curl_easy_cleanup.
HttpResult Finish(Transfer& t, CURLcode code) {
    HttpResult result;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &result.status);
    // The limit shows up in two ways: WriteBody counted past it, or curl refused a size announced
    // up front (CURLOPT_MAXFILESIZE_LARGE).
    if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = OverLimit(t);
        return result;
    }
    if (code != CURLE_OK) {
        const std::string detail = t.error[0] != '\0' ? std::string(t.error) : std::string(curl_easy_strerror(code));
        // curl words its time-outs several ways; callers and logs get one.
        result.error = code == CURLE_OPERATION_TIMEDOUT ? "timed out: " + detail : detail;
        return result;
    }
    result.body = std::move(t.body);
    const bool fileUrl = result.status == 0;
    if (!fileUrl && (result.status < 200 || result.status > 299)) {
        result.error = "HTTP " + std::to_string(result.status);
    }
    return result;
}

CURL* Configure(Transfer& transfer) {
    Transfer* t = &transfer;
    CURL* easy = curl_easy_init();
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the list above: a redirect from a server must not lead to a local file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its time-outs, which do not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(t->options.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(t->options.totalTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->options.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    return easy;
}

std::once_flag curlStarted;

} // namespace

// Once the thread runs, only that thread touches `multi` and the easy handles in it; other threads
// may just call curl_multi_wakeup. The destructor takes them over after the join.
struct CurlHttpClient::Worker {
    MainThreadQueue& queue;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming; // guarded by mutex
    bool stopping = false;                           // guarded by mutex
    std::vector<std::unique_ptr<Transfer>> running;  // worker thread only
    std::thread thread;

    explicit Worker(MainThreadQueue& q) : queue(q) {
        std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        // Started last, because Run uses `multi` at once.
        thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        // Each easy handle leaves the multi handle before either is cleaned up. Transfers still in
        // `incoming` have no easy handle yet, since Start creates it, so they are simply
        // destroyed.
        for (auto& t : running) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
        curl_multi_cleanup(multi);
    }

    void Start(std::unique_ptr<Transfer> t) {
        CURL* easy = Configure(*t);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
        curl_multi_add_handle(multi, easy);
        running.push_back(std::move(t));
    }

    // Uses the queue and no curl handle, so Get can also call it from its own thread. It moves
    // `done` out, which lets the Transfer be destroyed right afterwards.
    void Post(Transfer& t, HttpResult result) {
        queue.Post([done = std::move(t.done), result = std::move(result)]() mutable { done(std::move(result)); });
    }

    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex);
                if (stopping) {
                    return;
                }
                // Taking the whole batch by swap keeps the lock short; curl then works without
                // blocking Get.
                fresh.swap(incoming);
            }
            for (auto& t : fresh) {
                Start(std::move(t));
            }
            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) {
                    continue;
                }
                Transfer* done = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
                // Copied now because curl_multi_remove_handle invalidates `message`.
                const CURLcode code = message->data.result;
                Post(*done, Finish(*done, code));
                curl_multi_remove_handle(multi, done->easy);
                curl_easy_cleanup(done->easy);
                // Comes last: it destroys the Transfer that `done` points to and that the easy
                // handle was still using.
                std::erase_if(running, [done](const auto& t) { return t.get() == done; });
            }
            // Sleeps until there is socket activity, a wakeup or 1000 ms have passed. A wakeup
            // sent before this call makes it return at once, so a request queued since the swap is
            // not left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

CurlHttpClient::CurlHttpClient(MainThreadQueue& queue) : _worker(std::make_unique<Worker>(queue)) {}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::Get(std::string url, HttpOptions options, Done done) {
    // Written as !(x > 0.0) so that NaN is refused too; x <= 0.0 would let it through. The refusal
    // also goes through the queue, so `done` never runs inside Get.
    if (!(options.connectTimeoutSeconds > 0.0) || !(options.totalTimeoutSeconds > 0.0) || options.maxBodyBytes == 0) {
        HttpResult refused;
        refused.error = "bad request options: the time-outs and the body limit must be above 0";
        _worker->queue.Post([done = std::move(done), refused]() mutable { done(std::move(refused)); });
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->url = std::move(url);
    t->options = options;
    t->done = std::move(done);
    if (t->url.starts_with("file://")) {
        // A local file is read at once, so a headless run that reads one repeats exactly; the
        // completion still waits for the main-thread queue.
        CURL* easy = Configure(*t);
        HttpResult result = Finish(*t, curl_easy_perform(easy));
        curl_easy_cleanup(easy);
        _worker->Post(*t, std::move(result));
        return;
    }
    {
        std::lock_guard lock(_worker->mutex);
        _worker->incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(_worker->multi);
}

} // namespace engine
