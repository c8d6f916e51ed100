// Writes every picture, sound and font the game loads into one folder. The output depends only on
// this program and the character list, so it is the same bytes on every run.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BotVoices.h"
#include "CharacterArt.h"
#include "Drawing.h"
#include "EffectSounds.h"
#include "FaceArt.h"
#include "Jobs.h"
#include "MusicLoop.h"
#include "OutputFolder.h"
#include "Painter.h"
#include "Picture.h"
#include "PlayerSounds.h"
#include "PoolEffects.h"
#include "SurfaceArt.h"
#include "UiArt.h"

using namespace assetgen;

namespace {

// Art is drawn at this many pixels per output pixel on each axis, then averaged down.
constexpr int kSupersample = 3;

// Runs as a job beside others that share the same output folder object, so everything it calls on
// it has to cope with use from several threads.
void WriteFace(OutputFolder& out, const std::string& id) {
    Picture face(256 * kSupersample, 256 * kSupersample);
    Painter painter(face);
    FaceArt::Draw(id, painter);
    out.WritePng("textures/faces/" + id + ".png", face, kSupersample);
    // The mask comes from the same drawing as the face, so the two line up pixel for pixel.
    out.WriteMaskPng("textures/masks/" + id + ".png", face, kSupersample);

    // The menu icon: the face on a round badge of its own colour.
    constexpr int kIcon = 128 * kSupersample;
    Picture icon(kIcon, kIcon);
    Painter badge(icon);
    const glm::vec4 colour = FaceArt::BadgeColour(id);
    const Shape disc = Shape::Circle({0.5f, 0.5f}, 0.47f);
    // The dark rim reaches 0.47 + 0.025 = 0.495, just inside the picture's edge at 0.5, so the
    // circle is not cut off.
    badge.Fill(disc.Grown(0.025f), Mix(colour, Hex(0x000000), 0.6f));
    badge.Fill(disc, Radial(Mix(colour, Hex(0xFFFFFF), 0.35f), Mix(colour, Hex(0x000000), 0.25f), {0.4f, 0.35f}, 0.6f));
    // A second painter on the same picture, moved in by 12 percent and scaled to 76 percent, which
    // leaves an equal margin on each side. The face is drawn again through it and lands on top of
    // the badge.
    Painter inner(icon, glm::vec2(0.12f * kIcon), 0.76f * kIcon);
    FaceArt::Draw(id, inner);
    out.WritePng("textures/icons/" + id + ".png", icon, kSupersample);
}

void WriteCharacter(OutputFolder& out, const std::string& id) {
    Picture portrait(256 * kSupersample, 256 * kSupersample);
    Painter painter(portrait);
    CharacterArt::Draw(id, painter);
    out.WritePng("textures/characters/" + id + ".png", portrait, kSupersample);
}

// Returns the ids in file order and throws on the first problem. Ids should be distinct, as each
// one names a job and an output file. An empty array is accepted and gives no portraits.
std::vector<std::string> ReadCharacterIds(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // With exceptions turned off, broken JSON gives a discarded value, which is not an array, so
    // the next check reports it with the file's name.
    const nlohmann::json players = nlohmann::json::parse(in, nullptr, false);
    if (!players.is_array()) {
        throw std::runtime_error(file.string() + " is not a JSON array of characters");
    }
    std::vector<std::string> ids;
    for (const nlohmann::json& player : players) {
        // The order matters: indexing a constant object by a key it lacks is undefined, so
        // contains must come before the lookup.
        if (!player.is_object() || !player.contains("id") || !player["id"].is_string()) {
            throw std::runtime_error(file.string() + ": a character without a string \"id\"");
        }
        ids.push_back(player["id"].get<std::string>());
    }
    return ids;
}

// The two paths without a default stay empty until they are given, which is how Parse detects that
// a required one is absent.
struct Options {
    std::filesystem::path out;
    std::filesystem::path players;
    std::filesystem::path fonts = "/usr/share/fonts/truetype/dejavu";
};

const char* kUsage = "usage: assetgen --out DIR --players players.json [--fonts DIR]\n"
                     "  --fonts: where DejaVuSans.ttf and DejaVuSans-Bold.ttf are (default the Debian folder)\n";

// Returns false for an unknown word, an option without a value or a missing required path. The
// word after an option is taken as it is: in "--out --players p.json" the folder becomes
// "--players", and then "p.json" is rejected. If an option is repeated, the last one wins.
bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            options.out = argv[++i];
        } else if (std::strcmp(argv[i], "--players") == 0 && hasValue) {
            options.players = argv[++i];
        } else if (std::strcmp(argv[i], "--fonts") == 0 && hasValue) {
            options.fonts = argv[++i];
        } else {
            return false;
        }
    }
    return !options.out.empty() && !options.players.empty();
}

// Copies the fonts and reads the ids before any job is queued, so a bad list stops the run before
// any drawing starts. Jobs are only collected at first and do their work in Run.
void Generate(const Options& options) {
    OutputFolder out(options.out);
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        out.CopyFile(std::string("fonts/") + font, options.fonts / font);
    }
    const std::vector<std::string> characters = ReadCharacterIds(options.players);
    const std::vector<std::string>& known = CharacterArt::KnownIds();
    for (const std::string& id : characters) {
        // An unknown id is only reported, and its portrait is still queued below.
        if (std::find(known.begin(), known.end(), id) == known.end()) {
            std::fprintf(stderr, "assetgen: no portrait drawn for character \"%s\"; it gets a plain figure\n",
                         id.c_str());
        }
    }

    Jobs jobs;
    for (const std::string& id : FaceArt::Ids()) {
        // The id is copied because the loop variable is gone by the time the job runs, while the
        // folder is held by reference and outlives the call to Run.
        jobs.Add("face " + id, [&out, id] { WriteFace(out, id); });
        jobs.Add("voice " + id, [&out, id] { out.WriteWav("sounds/bots/" + id + ".wav", BotVoices::Voice(id)); });
    }
    for (const std::string& id : characters) {
        jobs.Add("character " + id, [&out, id] { WriteCharacter(out, id); });
    }
    for (const std::string& name : SurfaceArt::Names()) {
        jobs.Add("surface " + name,
                 [&out, name] { out.WritePng("textures/surfaces/" + name + ".png", SurfaceArt::Draw(name)); });
    }
    // All interface pictures form a single job, since DrawAll returns them together.
    jobs.Add("interface", [&out] {
        for (const UiArt::Sprite& sprite : UiArt::DrawAll()) {
            out.WritePng("textures/ui/" + sprite.name + ".png", sprite.picture, sprite.supersample);
        }
    });
    using Make = std::vector<float> (*)();
    // The functions are stored and not called here, so each sound is computed inside its own job.
    // A new sound without parameters needs only a line in this table.
    const std::pair<const char*, Make> sounds[] = {
        {"sounds/player/walk.wav", PlayerSounds::Walk},
        {"sounds/player/run.wav", PlayerSounds::Run},
        {"sounds/player/breath_walk.wav", PlayerSounds::BreathWalk},
        {"sounds/player/breath_run.wav", PlayerSounds::BreathRun},
        {"sounds/sfx/hit.wav", EffectSounds::Hit},
        {"sounds/sfx/oof.wav", EffectSounds::Oof},
        {"sounds/sfx/coin.wav", EffectSounds::Coin},
        {"sounds/sfx/victory.wav", EffectSounds::Victory},
        {"sounds/sfx/death.wav", EffectSounds::Death},
        {"sounds/sfx/click.wav", EffectSounds::Click},
        {"sounds/sfx/static.wav", EffectSounds::Static},
        {"sounds/music/loop.wav", MusicLoop::Compose},
    };
    for (const auto& [path, make] : sounds) {
        jobs.Add(path, [&out, path, make] { out.WriteWav(path, make()); });
    }
    for (const PoolEffects::Effect& effect : PoolEffects::All()) {
        const std::string path = std::string(PoolEffects::FOLDER) + "/" + effect.name;
        jobs.Add(path, [&out, path, make = effect.make] { out.WriteWav(path, make()); });
    }
    // hardware_concurrency may return 0 when the number is unknown, so at least one thread is
    // requested, and at most 8: a machine with 16 gets 8.
    jobs.Run(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    std::printf("assetgen: %d files in %s\n", out.filesWritten(), options.out.c_str());
}

} // namespace

// Exit codes: 2 for wrong arguments, 1 when generation throws, 0 on success. Messages go to
// stderr, apart from the final count.
int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        Generate(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
