#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A plain callback list. Subscribers added or removed while it is being invoked take effect
// from the next invocation; a removed subscriber is not called again in the running one.
template <typename... Args> class Callbacks {
public:
    using Id = std::uint64_t;

    Id Subscribe(std::function<void(Args...)> fn) {
        Id id = ++_nextId;
        _entries.push_back({id, std::move(fn)});
        return id;
    }
    void Unsubscribe(Id id) {
        for (Entry& e : _entries) {
            if (e.id == id) {
                e.id = 0;
            }
        }
        if (_depth == 0) {
            Compact();
        }
    }
    void Clear() {
        for (Entry& e : _entries) {
            e.id = 0;
        }
        if (_depth == 0) {
            _entries.clear();
        }
    }
    void Invoke(Args... args) {
        ++_depth;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_entries[i].id != 0) {
                auto fn = _entries[i].fn; // the vector may grow while fn runs
                fn(args...);
            }
        }
        if (--_depth == 0) {
            Compact();
        }
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const Entry& e : _entries) {
            n += e.id != 0;
        }
        return n;
    }
    bool empty() const { return size() == 0; }

private:
    struct Entry {
        Id id;
        std::function<void(Args...)> fn;
    };
    void Compact() { std::erase_if(_entries, [](const Entry& e) { return e.id == 0; }); }

    std::vector<Entry> _entries;
    Id _nextId = 0;
    int _depth = 0;
};

} // namespace engine
