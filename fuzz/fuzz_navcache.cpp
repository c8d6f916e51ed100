// A navigation cache, however damaged: the check must refuse it or hand Detour a tile it can
// query safely. Inputs that look like a saved mesh are also tried with their checksum redone, as a
// forged or buggy writer would leave them, so mutations reach the tile check.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "fuzz/FuzzFile.h"

namespace {

constexpr std::size_t HEADER = 16; // magic, version, checksum

std::uint64_t Fnv(const std::uint8_t* p, std::size_t n) {
    std::uint64_t h = 14695981039346656037ULL;
    for (std::size_t i = 0; i < n; ++i) {
        h = (h ^ p[i]) * 1099511628211ULL;
    }
    return h;
}

void Try(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto mesh = engine::NavMesh::Load(bytes, error);
    if (!mesh) {
        return;
    }
    const glm::vec3 points[] = {{0, 0, 0}, {5, 0, 5}, {-20, 1, 12}, {40, -3, -25}};
    for (const glm::vec3& a : points) {
        mesh->SamplePosition(a, 3.0f, -1);
        for (const glm::vec3& b : points) {
            mesh->CalculatePath(a, b, -1);
        }
    }
    mesh->KeepReachableFrom({points[0], points[1]});
    for (int v = 0; v < mesh->volumeCount(); ++v) {
        mesh->SetVolumeBlocked(v, !mesh->IsVolumeBlocked(v));
    }
    mesh->CalculatePath(points[0], points[2], -1);
    (void)mesh->Save();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (FuzzFile::QuietLog(), true);
    (void)quiet;
    std::vector<std::uint8_t> bytes(data, data + size);
    Try(bytes);
    if (bytes.size() > HEADER && std::memcmp(bytes.data(), "FCNM", 4) == 0) {
        const std::uint64_t h = Fnv(bytes.data() + HEADER, bytes.size() - HEADER);
        std::memcpy(bytes.data() + 8, &h, sizeof h);
        Try(bytes);
    }
    return 0;
}
