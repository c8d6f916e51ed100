/*
 * Turns JSON into a LevelData or a single error message. Load and ParseText obtain the document
 * and hand it to Parse, which runs Read and turns whatever it throws into a failed result. Read
 * walks the document through Reader objects, one per JSON object, each knowing its own path and
 * remembering the keys it was asked for. The first fault throws and ends the walk, so a
 * half-filled level never reaches the caller. A Reader's unknown-key check has to come after its
 * last lookup.
 */
#include "game/level/LevelFile.h"

#include <initializer_list>
#include <set>

#include "game/state/StrictJson.h"

using nlohmann::json;

namespace {

using Range = StrictJson::Range;

constexpr Range COORDINATE{-LevelFile::MAX_COORDINATE, LevelFile::MAX_COORDINATE};
constexpr Range SIZE{0.0, LevelFile::MAX_SIZE, true};
constexpr Range UNIT{0.0, 1.0};
constexpr Range ANGLE{-360.0, 360.0}; // degrees

// Thrown by Reader and caught in Parse; it carries the place and the fault, while Parse puts the
// file name in front.
struct LevelFault {
    std::string message;
};

// Walks one JSON object, naming the path of every fault and refusing keys it was not asked for.
// Numbers are checked against their range before they are converted, so nothing wraps or overflows.
class Reader {
public:
    // Keeps a reference to the JSON object, so the document must outlive the Reader. The type
    // check comes first because the key lookups that follow need an object.
    Reader(const json& object, std::string path) : _object(object), _path(std::move(path)) {
        if (!object.is_object()) {
            Fail("must be an object");
        }
    }

    // Without a key the fault is put on the object itself, with a key on that member: in "fog",
    // Fail(what, "start") reports "fog.start".
    [[noreturn]] void Fail(const std::string& what, std::string_view key = {}) const {
        Throw(key.empty() ? _path : PathOf(key), what);
    }

    // Static so that the conversion helpers, which have a path but no Reader, can report as well.
    // An empty place, as at the root, drops the ": " separator too.
    [[noreturn]] static void Throw(const std::string& where, const std::string& what) {
        throw LevelFault{(where.empty() ? "" : where + ": ") + what};
    }

    // The root has an empty path, so its keys stand alone without a leading dot: "name", but
    // "agent.radius".
    std::string PathOf(std::string_view key) const {
        return _path.empty() ? std::string(key) : _path + "." + std::string(key);
    }

    // Records the key even when it is absent. Optional keys are thereby known to
    // RefuseUnknownKeys, and since Get goes through here, so are the required ones.
    bool Has(std::string_view key) {
        _known.insert(std::string(key));
        return _object.contains(key);
    }

    // The reference points into the document, so nothing is copied. A missing key is reported on
    // the enclosing object, since the key has no place of its own.
    const json& Get(std::string_view key) {
        if (!Has(key)) {
            Fail("missing key \"" + std::string(key) + "\"");
        }
        return _object.at(std::string(key));
    }

    float Number(std::string_view key, const Range& range) { return ToNumber(Get(key), range, PathOf(key)); }
    // The fallback is returned without a range check; only a value from the file is checked. A key
    // that is present with a wrong type is still a fault, not a reason to fall back.
    float Number(std::string_view key, const Range& range, float fallback) {
        return Has(key) ? Number(key, range) : fallback;
    }

    // Refuses 3.0 as well as 3.5, since JSON numbers with a fraction part are stored as floating
    // point. The range check must precede get<int>(), which would narrow a large value silently.
    int Integer(std::string_view key, const Range& range) {
        const json& v = Get(key);
        if (!v.is_number_integer()) {
            Fail("must be an integer", key);
        }
        if (auto fault = StrictJson::RangeFault(v, range)) {
            Fail(*fault, key);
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

    // The type check has to come before get_ref, which throws the library's own exception on a
    // mismatch, and that message would lack the path. The length is tested on the reference, so an
    // overlong text is never copied.
    std::string Text(std::string_view key) {
        const json& v = Get(key);
        if (!v.is_string()) {
            Fail("must be a string", key);
        }
        const auto& text = v.get_ref<const std::string&>();
        if (text.size() > LevelFile::MAX_TEXT) {
            Fail("must be at most " + std::to_string(LevelFile::MAX_TEXT) + " characters long, has " +
                     std::to_string(text.size()),
                 key);
        }
        return text;
    }
    std::string Text(std::string_view key, std::string fallback) { return Has(key) ? Text(key) : fallback; }

    glm::vec3 Vec3(std::string_view key, const Range& range) { return ToVec3(Get(key), range, PathOf(key)); }
    glm::vec3 Color(std::string_view key) { return Vec3(key, UNIT); }

    // An array of at most maxCount items.
    const json& Array(std::string_view key, std::size_t maxCount) {
        // The count is checked before a caller visits the items, so the work and the memory spent
        // on a list are bounded by maxCount.
        const json& v = Get(key);
        if (!v.is_array()) {
            Fail("must be an array", key);
        }
        if (v.size() > maxCount) {
            Fail("must hold at most " + std::to_string(maxCount) + " items, has " + std::to_string(v.size()), key);
        }
        return v;
    }
    const json& OptionalArray(std::string_view key, std::size_t maxCount) {
        // Static because a reference to it is returned; a local array would be gone by the time
        // the caller loops over it.
        static const json empty = json::array();
        return Has(key) ? Array(key, maxCount) : empty;
    }

    // Call last: a key nobody asked for is most likely a typo.
    void RefuseUnknownKeys() const {
        // Compares the object's keys with those recorded by Has, and stops at the first stranger.
        // A lookup made after this call would come too late, and its key would be refused.
        for (const auto& [key, value] : _object.items()) {
            if (!_known.count(key)) {
                Fail("unknown key " + StrictJson::Quote(key));
            }
        }
    }

    // Accepts whole numbers as well as fractions. The range is tested on the JSON value itself,
    // before it is narrowed to float.
    static float ToNumber(const json& v, const Range& range, const std::string& path) {
        if (!v.is_number()) {
            Throw(path, "must be a number");
        }
        if (auto fault = StrictJson::RangeFault(v, range)) {
            Throw(path, *fault);
        }
        return static_cast<float>(v.get<double>());
    }

    // A wrong shape is reported for the vector as a whole, a value out of range for its element:
    // "boxes[4].size" against "boxes[4].size[1]". The size test precedes the indexing, so v[2] is
    // not reached in a shorter array.
    static glm::vec3 ToVec3(const json& v, const Range& range, const std::string& path) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            Throw(path, "must be an array of 3 numbers");
        }
        glm::vec3 out;
        for (int i = 0; i < 3; ++i) {
            out[i] = ToNumber(v[static_cast<std::size_t>(i)], range, path + "[" + std::to_string(i) + "]");
        }
        return out;
    }

private:
    const json& _object;
    std::string _path;
    std::set<std::string> _known;
};

std::string Indexed(std::string_view key, std::size_t i) {
    return std::string(key) + "[" + std::to_string(i) + "]";
}

// Gives each item its own Reader and refuses its unknown keys once the callback has asked for all
// it wants, so callbacks need not do so. The item's path starts at the key and leaves out the
// parent's; the callers pass the root, whose path is empty, so "boxes[4]" is complete.
template <typename F>
void EachObject(Reader& parent, std::string_view key, bool required, std::size_t maxCount, F&& read) {
    const json& list = required ? parent.Array(key, maxCount) : parent.OptionalArray(key, maxCount);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Reader item(list[i], Indexed(key, i));
        read(item);
        item.RefuseUnknownKeys();
    }
}

// The items are bare arrays rather than objects, so they need no Reader of their own. An empty
// list passes here; a caller that needs points has to check for itself.
std::vector<glm::vec3> Points(Reader& parent, std::string_view key, std::size_t maxCount) {
    std::vector<glm::vec3> points;
    const json& list = parent.Array(key, maxCount);
    for (std::size_t i = 0; i < list.size(); ++i) {
        points.push_back(Reader::ToVec3(list[i], COORDINATE, Indexed(key, i)));
    }
    return points;
}

// Keys are read in a fixed order, so with several faults the one reported depends on this order,
// not on the order in the file.
LevelData Read(const json& document) {
    Reader root(document, "");
    LevelData level;
    level.name = root.Text("name");
    if (level.name.empty()) {
        root.Fail("must not be empty", "name");
    }
    // Catches whole numbers out of range first, to give a plainer message than the general range
    // fault. For 3 this line reports; 1.5 skips it and is refused by Integer below as not an
    // integer.
    if (const json& mapId = root.Get("mapId"); mapId.is_number_integer() && StrictJson::RangeFault(mapId, {0, 2})) {
        root.Fail("must be 0, 1 or 2", "mapId");
    }
    level.mapId = root.Integer("mapId", {0, 2});
    {
        Reader agent(root.Get("agent"), "agent");
        // Braced initialisers are evaluated left to right and fill the members by position, so
        // this order must match the declaration of Agent. The same holds for the fog, lights and
        // special areas.
        level.agent = {agent.Number("radius", {0.0, 5.0, true}), agent.Number("height", {0.0, 10.0, true}),
                       agent.Number("climb", {0.0, 5.0}), agent.Number("slope", {0.0, 89.0, true})};
        agent.RefuseUnknownKeys();
    }
    level.ambient = root.Color("ambient");
    {
        Reader fog(root.Get("fog"), "fog");
        level.fog = {fog.Color("color"), fog.Number("start", {0.0, 1000.0}), fog.Number("end", {0.0, 1000.0})};
        // Equal distances are refused too, so end - start is above zero for whoever divides by it.
        if (level.fog.end <= level.fog.start) {
            fog.Fail("end must lie beyond start");
        }
        fog.RefuseUnknownKeys();
    }
    EachObject(root, "lights", true, LevelFile::MAX_LIGHTS, [&](Reader& r) {
        level.lights.push_back({r.Vec3("position", COORDINATE), r.Color("color"), r.Number("range", {0.0, 200.0, true}),
                                r.Number("intensity", {0.0, 10.0})});
    });
    EachObject(root, "boxes", true, LevelFile::MAX_BOXES, [&](Reader& r) {
        LevelData::Box b;
        b.name = r.Text("name");
        b.center = r.Vec3("center", COORDINATE);
        b.size = r.Vec3("size", SIZE);
        b.color = r.Color("color");
        b.tag = r.Text("tag", "Untagged");
        b.texture = r.Text("texture", "");
        b.rotationY = r.Number("rotationY", ANGLE, 0.0f);
        level.boxes.push_back(std::move(b));
    });
    // The key must be present, but an empty list gets through EachObject, so this case needs its
    // own check.
    if (level.boxes.empty()) {
        root.Fail("a level needs at least one box to stand on", "boxes");
    }
    EachObject(root, "ramps", false, LevelFile::MAX_RAMPS, [&](Reader& r) {
        LevelData::Ramp ramp;
        ramp.name = r.Text("name");
        ramp.from = r.Vec3("from", COORDINATE);
        ramp.to = r.Vec3("to", COORDINATE);
        ramp.width = r.Number("width", {0.0, 50.0, true});
        ramp.steps = r.Integer("steps", {0, LevelFile::MAX_STEPS});
        ramp.color = r.Color("color");
        // Height does not count: from (2,0,5) to (2,4,5) is refused. LevelData::Solids takes the
        // ramp's direction from the horizontal run and would drop such a ramp without a message.
        if (glm::vec2(ramp.to.x - ramp.from.x, ramp.to.z - ramp.from.z) == glm::vec2(0.0f)) {
            r.Fail("\"from\" and \"to\" must differ horizontally");
        }
        level.ramps.push_back(std::move(ramp));
    });
    {
        Reader start(root.Get("playerStart"), "playerStart");
        level.playerStart = start.Vec3("position", COORDINATE);
        level.playerYaw = start.Number("yaw", ANGLE);
        start.RefuseUnknownKeys();
    }
    level.botSpawnPoints = Points(root, "botSpawnPoints", LevelFile::MAX_BOT_SPAWN_POINTS);
    if (level.botSpawnPoints.empty()) {
        root.Fail("the nextbot spawn list is empty", "botSpawnPoints");
    }
    level.coinSpawnPoints = Points(root, "coinSpawnPoints", LevelFile::MAX_COIN_SPAWN_POINTS);
    // The count is cast to int because the minimum is an int; the subtraction-free comparison then
    // stays between signed values.
    if (static_cast<int>(level.coinSpawnPoints.size()) < LevelFile::MIN_COIN_SPAWN_POINTS) {
        root.Fail("needs at least " + std::to_string(LevelFile::MIN_COIN_SPAWN_POINTS) + " coin spawn points, has " +
                      std::to_string(level.coinSpawnPoints.size()),
                  "coinSpawnPoints");
    }
    level.allyManager = root.Vec3("allyManager", COORDINATE);
    level.bottomLeft = root.Vec3("bottomLeft", COORDINATE);
    level.topRight = root.Vec3("topRight", COORDINATE);
    // Equality fails as well, so the rectangle has an area above zero. The y values are not
    // compared.
    if (level.bottomLeft.x >= level.topRight.x || level.bottomLeft.z >= level.topRight.z) {
        root.Fail("must lie beyond bottomLeft in x and z", "topRight");
    }
    EachObject(root, "specialAreas", false, LevelFile::MAX_SPECIAL_AREAS, [&](Reader& r) {
        level.specialAreas.push_back(
            {r.Vec3("center", COORDINATE), r.Vec3("size", SIZE), r.Vec3("replacePoint", COORDINATE)});
    });
    EachObject(root, "doors", false, LevelFile::MAX_DOORS, [&](Reader& r) {
        LevelData::Door d;
        d.position = r.Vec3("position", COORDINATE);
        d.rotationY = r.Number("rotationY", ANGLE);
        d.width = r.Number("width", {0.0, 20.0, true});
        d.height = r.Number("height", {0.0, 20.0, true});
        d.depth = r.Number("depth", {0.0, 5.0, true});
        d.triggerDepth = r.Number("triggerDepth", {0.0, 20.0, true});
        d.timeClose = r.Number("timeClose", {0.0, 60.0}, 1.0f);
        level.doors.push_back(d);
    });
    level.inMultipleFloorMap = root.Bool("inMultipleFloorMap");
    level.secondFloorY = root.Number("secondFloorY", COORDINATE);
    // Must follow the last root lookup; a new optional key has to be asked for above this line
    // even if its value is then ignored.
    root.RefuseUnknownKeys();
    return level;
}

} // namespace

// Both kinds of exception end here and become failed results. The library's own are caught as a
// second net, for access errors that Reader has not turned into a fault with a path.
LoadResult<LevelData> LevelFile::Parse(const json& document, std::string_view fileName) {
    try {
        return LoadResult<LevelData>::Ok(Read(document));
    } catch (const LevelFault& fault) {
        return LoadResult<LevelData>::Fail(std::string(fileName) + ": " + fault.message);
    } catch (const json::exception& e) {
        return LoadResult<LevelData>::Fail(std::string(fileName) + ": " + e.what());
    }
}

LoadResult<LevelData> LevelFile::ParseText(std::string_view text, std::string_view fileName) {
    auto document = StrictJson::Parse(text);
    if (!document) {
        return LoadResult<LevelData>::Fail(std::string(fileName) + ": " + document.error());
    }
    return Parse(document.value(), fileName);
}

// Read errors are passed on as they stand, without the file name being added here; faults in the
// content get the full path as their label through Parse.
LoadResult<LevelData> LevelFile::Load(const std::filesystem::path& file) {
    auto document = StrictJson::ReadFile(file, MAX_FILE_BYTES);
    if (!document) {
        return LoadResult<LevelData>::Fail(document.error());
    }
    return Parse(document.value(), file.string());
}
