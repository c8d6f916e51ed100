#include "game/level/LevelFile.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

using nlohmann::json;

namespace {

struct LevelFault {
    std::string message;
};

// Walks one JSON object, naming the path of every fault and refusing keys it was not asked for.
class Reader {
public:
    Reader(const json& object, std::string path) : _object(object), _path(std::move(path)) {
        if (!object.is_object()) {
            Fail("must be an object");
        }
    }

    [[noreturn]] void Fail(const std::string& what, std::string_view key = {}) const {
        std::string where = _path;
        if (!key.empty()) {
            where += where.empty() ? std::string(key) : "." + std::string(key);
        }
        throw LevelFault{(where.empty() ? "" : where + ": ") + what};
    }

    std::string PathOf(std::string_view key) const {
        return _path.empty() ? std::string(key) : _path + "." + std::string(key);
    }

    bool Has(std::string_view key) {
        _known.insert(std::string(key));
        return _object.contains(key);
    }

    const json& Get(std::string_view key) {
        if (!Has(key)) {
            Fail("missing key \"" + std::string(key) + "\"");
        }
        return _object.at(std::string(key));
    }

    float Number(std::string_view key) { return ToNumber(Get(key), key); }
    float Number(std::string_view key, float fallback) { return Has(key) ? Number(key) : fallback; }

    float Positive(std::string_view key) {
        const float v = Number(key);
        if (v <= 0.0f) {
            Fail("must be greater than 0", key);
        }
        return v;
    }

    int Integer(std::string_view key) {
        const json& v = Get(key);
        if (!v.is_number_integer()) {
            Fail("must be an integer", key);
        }
        return v.get<int>();
    }

    bool Bool(std::string_view key) {
        const json& v = Get(key);
        if (!v.is_boolean()) {
            Fail("must be true or false", key);
        }
        return v.get<bool>();
    }

    std::string Text(std::string_view key) {
        const json& v = Get(key);
        if (!v.is_string()) {
            Fail("must be a string", key);
        }
        return v.get<std::string>();
    }
    std::string Text(std::string_view key, std::string fallback) { return Has(key) ? Text(key) : fallback; }

    glm::vec3 Vec3(std::string_view key) { return ToVec3(Get(key), PathOf(key)); }

    glm::vec3 Color(std::string_view key) {
        const glm::vec3 c = Vec3(key);
        for (int i = 0; i < 3; ++i) {
            if (c[i] < 0.0f || c[i] > 1.0f) {
                Fail("colour components must lie in 0..1", key);
            }
        }
        return c;
    }

    const json& Array(std::string_view key) {
        const json& v = Get(key);
        if (!v.is_array()) {
            Fail("must be an array", key);
        }
        return v;
    }
    const json& OptionalArray(std::string_view key) {
        static const json empty = json::array();
        return Has(key) ? Array(key) : empty;
    }

    // Call last: a key nobody asked for is most likely a typo.
    void RefuseUnknownKeys() const {
        for (const auto& [key, value] : _object.items()) {
            if (!_known.count(key)) {
                Fail("unknown key \"" + key + "\"");
            }
        }
    }

    static glm::vec3 ToVec3(const json& v, const std::string& path) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            throw LevelFault{path + ": must be an array of 3 numbers"};
        }
        glm::vec3 out(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z)) {
            throw LevelFault{path + ": must be finite"};
        }
        return out;
    }

private:
    float ToNumber(const json& v, std::string_view key) const {
        if (!v.is_number()) {
            Fail("must be a number", key);
        }
        const float f = v.get<float>();
        if (!std::isfinite(f)) {
            Fail("must be finite", key);
        }
        return f;
    }

    const json& _object;
    std::string _path;
    std::set<std::string> _known;
};

std::string Indexed(std::string_view key, std::size_t i) { return std::string(key) + "[" + std::to_string(i) + "]"; }

template <typename F> void EachObject(Reader& parent, std::string_view key, bool required, F&& read) {
    const json& list = required ? parent.Array(key) : parent.OptionalArray(key);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Reader item(list[i], Indexed(key, i));
        read(item);
        item.RefuseUnknownKeys();
    }
}

std::vector<glm::vec3> Points(Reader& parent, std::string_view key) {
    std::vector<glm::vec3> points;
    const json& list = parent.Array(key);
    for (std::size_t i = 0; i < list.size(); ++i) {
        points.push_back(Reader::ToVec3(list[i], Indexed(key, i)));
    }
    return points;
}

glm::vec3 PositiveSize(Reader& r, std::string_view key) {
    const glm::vec3 s = r.Vec3(key);
    if (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f) {
        r.Fail("every size must be greater than 0", key);
    }
    return s;
}

LevelData Read(const json& document) {
    Reader root(document, "");
    LevelData level;
    level.name = root.Text("name");
    if (level.name.empty()) {
        root.Fail("must not be empty", "name");
    }
    level.mapId = root.Integer("mapId");
    if (level.mapId < 0 || level.mapId > 2) {
        root.Fail("must be 0, 1 or 2", "mapId");
    }
    {
        Reader agent(root.Get("agent"), "agent");
        level.agent = {agent.Positive("radius"), agent.Positive("height"), agent.Number("climb"),
                       agent.Positive("slope")};
        if (level.agent.climb < 0.0f || level.agent.slope >= 90.0f) {
            agent.Fail("climb must be at least 0 and slope below 90 degrees");
        }
        agent.RefuseUnknownKeys();
    }
    level.ambient = root.Color("ambient");
    {
        Reader fog(root.Get("fog"), "fog");
        level.fog = {fog.Color("color"), fog.Number("start"), fog.Number("end")};
        if (level.fog.end <= level.fog.start) {
            fog.Fail("end must lie beyond start");
        }
        fog.RefuseUnknownKeys();
    }
    EachObject(root, "lights", true, [&](Reader& r) {
        level.lights.push_back({r.Vec3("position"), r.Color("color"), r.Positive("range"), r.Number("intensity")});
    });
    EachObject(root, "boxes", true, [&](Reader& r) {
        LevelData::Box b;
        b.name = r.Text("name");
        b.center = r.Vec3("center");
        b.size = PositiveSize(r, "size");
        b.color = r.Color("color");
        b.tag = r.Text("tag", "Untagged");
        b.texture = r.Text("texture", "");
        b.rotationY = r.Number("rotationY", 0.0f);
        level.boxes.push_back(std::move(b));
    });
    if (level.boxes.empty()) {
        root.Fail("a level needs at least one box to stand on", "boxes");
    }
    EachObject(root, "ramps", false, [&](Reader& r) {
        LevelData::Ramp ramp;
        ramp.name = r.Text("name");
        ramp.from = r.Vec3("from");
        ramp.to = r.Vec3("to");
        ramp.width = r.Positive("width");
        ramp.steps = r.Integer("steps");
        ramp.color = r.Color("color");
        if (ramp.steps < 0) {
            r.Fail("must be 0 (a slope) or more", "steps");
        }
        if (glm::vec2(ramp.to.x - ramp.from.x, ramp.to.z - ramp.from.z) == glm::vec2(0.0f)) {
            r.Fail("\"from\" and \"to\" must differ horizontally");
        }
        level.ramps.push_back(std::move(ramp));
    });
    {
        Reader start(root.Get("playerStart"), "playerStart");
        level.playerStart = start.Vec3("position");
        level.playerYaw = start.Number("yaw");
        start.RefuseUnknownKeys();
    }
    level.botSpawnPoints = Points(root, "botSpawnPoints");
    if (level.botSpawnPoints.empty()) {
        root.Fail("the nextbot spawn list is empty", "botSpawnPoints");
    }
    level.coinSpawnPoints = Points(root, "coinSpawnPoints");
    if (static_cast<int>(level.coinSpawnPoints.size()) < LevelFile::MIN_COIN_SPAWN_POINTS) {
        root.Fail("needs at least " + std::to_string(LevelFile::MIN_COIN_SPAWN_POINTS) + " coin spawn points, has " +
                      std::to_string(level.coinSpawnPoints.size()),
                  "coinSpawnPoints");
    }
    level.allyManager = root.Vec3("allyManager");
    level.bottomLeft = root.Vec3("bottomLeft");
    level.topRight = root.Vec3("topRight");
    if (level.bottomLeft.x >= level.topRight.x || level.bottomLeft.z >= level.topRight.z) {
        root.Fail("must lie beyond bottomLeft in x and z", "topRight");
    }
    EachObject(root, "specialAreas", false, [&](Reader& r) {
        level.specialAreas.push_back({r.Vec3("center"), PositiveSize(r, "size"), r.Vec3("replacePoint")});
    });
    EachObject(root, "doors", false, [&](Reader& r) {
        LevelData::Door d;
        d.position = r.Vec3("position");
        d.rotationY = r.Number("rotationY");
        d.width = r.Positive("width");
        d.height = r.Positive("height");
        d.depth = r.Positive("depth");
        d.triggerDepth = r.Positive("triggerDepth");
        d.timeClose = r.Number("timeClose", 1.0f);
        level.doors.push_back(d);
    });
    level.inMultipleFloorMap = root.Bool("inMultipleFloorMap");
    level.secondFloorY = root.Number("secondFloorY");
    root.RefuseUnknownKeys();
    return level;
}

} // namespace

LoadResult<LevelData> LevelFile::Parse(const json& document, std::string_view fileName) {
    try {
        return LoadResult<LevelData>::Ok(Read(document));
    } catch (const LevelFault& fault) {
        return LoadResult<LevelData>::Fail(std::string(fileName) + ": " + fault.message);
    } catch (const json::exception& e) {
        return LoadResult<LevelData>::Fail(std::string(fileName) + ": " + e.what());
    }
}

LoadResult<LevelData> LevelFile::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return LoadResult<LevelData>::Fail(file.string() + ": cannot open the level file");
    }
    std::stringstream text;
    text << in.rdbuf();
    json document;
    try {
        document = json::parse(text.str());
    } catch (const json::parse_error& e) {
        return LoadResult<LevelData>::Fail(file.string() + ": not valid JSON (" + e.what() + ")");
    }
    return Parse(document, file.string());
}
