#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Independent pieces of work run on a few threads. Each job makes its own files from its own seeds,
// so the output does not depend on which thread runs what.
class Jobs {
public:
    void Add(std::string name, std::function<void()> work);
    // Runs every job on up to `threads` threads (at least one). Throws std::runtime_error naming the
    // first failed job in the order they were added.
    void Run(unsigned threads);

private:
    struct Job {
        std::string name;
        std::function<void()> work;
        std::string error;
    };
    std::vector<Job> _jobs;
};

} // namespace assetgen
