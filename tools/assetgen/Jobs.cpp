/*
 * Workers share one atomic counter that gives each job index to a single thread, and a failure is
 * stored in its own job so the others still run.
 */
#include "Jobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <thread>

namespace assetgen {

void Jobs::Add(std::string name, std::function<void()> work) {
    _jobs.push_back({std::move(name), std::move(work), {}});
}

void Jobs::Run(unsigned threads) {
    std::atomic<std::size_t> next = 0;
    const auto worker = [this, &next] {
        for (std::size_t i = next++; i < _jobs.size(); i = next++) {
            try {
                _jobs[i].work();
            } catch (const std::exception& error) {
                _jobs[i].error = error.what();
            }
        }
    };
    std::vector<std::thread> pool;
    // The inner max keeps the upper bound at 1 for an empty list; 8 threads with 3 jobs gives 3.
    const unsigned count = std::clamp(threads, 1u, static_cast<unsigned>(std::max<std::size_t>(_jobs.size(), 1)));
    // Starts at 1 because the calling thread is a worker too.
    for (unsigned t = 1; t < count; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }
    for (const Job& job : _jobs) {
        if (!job.error.empty()) {
            throw std::runtime_error(job.name + ": " + job.error);
        }
    }
}

} // namespace assetgen
