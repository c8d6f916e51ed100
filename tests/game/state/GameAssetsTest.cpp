// Where the game finds its data files: an installed copy beside the executable before the build's
// folders, and bare texture names in the game's own folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/AssetPaths.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureFolders.h"
#include "engine/ui/Image.h"
#include "game/level/LevelLibrary.h"
#include "game/state/GameAssets.h"
#include "support/LevelFixture.h"
#include "support/PlayerWorld.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(GameAssets, AnInstalledCopyBesideTheExecutableComesBeforeTheBuildsFolders) {
    TempDir dir;
    const fs::path bin = dir.path() / "bin";
    const fs::path data = (bin / GameAssets::InstalledDataFromBin()).lexically_normal();
    fs::create_directories(bin);
    const struct {
        const char* what;
        const char* file; // made under the data folder; null: none
        bool installed;
    } cases[] = {
        {"nothing installed", nullptr, false},
        {"a data folder without the tuning", "levels/Map3.json", false},
        {"a complete copy", "tuning/game_config.json", true},
    };
    for (const auto& c : cases) {
        if (c.file) {
            fs::create_directories((data / c.file).parent_path());
            std::ofstream(data / c.file) << "{}";
        }
        const GameAssets::Folders found = GameAssets::Locate(bin);
        if (c.installed) {
            EXPECT_EQ(found.assets, data.string()) << c.what;
            EXPECT_EQ(found.generated, data.string()) << c.what;
        } else {
            EXPECT_EQ(found.assets, GameAssets::DefaultAssetsDir()) << c.what;
            EXPECT_EQ(found.generated, GameAssets::GeneratedDir()) << c.what;
        }
    }
    EXPECT_EQ(GameAssets::Locate({}).assets, GameAssets::DefaultAssetsDir()) << "no executable folder known";
}

namespace {

bool Found(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(engine::AssetPaths::Resolve(path), ec);
}

} // namespace

// The renderer looks bare texture names up in the folders the game gives it: every picture the
// levels and the player's HUD name that way is found there.
TEST(GameAssets, BareTextureNamesOfTheLevelsAndTheHudAreFoundInTheGamesFolders) {
    GameAssets::Configure(GameAssets::DefaultAssetsDir());
    LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
    std::set<std::string> surfaces;
    for (const char* name : {"Map3", "BackDoor", "OldSchool"}) {
        auto data = std::make_shared<LevelData>(*LevelLibrary::Get(name).value());
        LevelWorld level(data);
        ASSERT_TRUE(level.ok) << level.error;
        for (const engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>()) {
            if (!r->texture.empty()) {
                surfaces.insert(r->texture);
            }
        }
    }
    ASSERT_GT(surfaces.size(), 2u);
    for (const std::string& t : surfaces) {
        EXPECT_TRUE(Found(engine::TextureFolders::SurfacePath(t))) << t;
    }

    PlayerWorld w;
    ASSERT_TRUE(w.error.empty()) << w.error;
    int sprites = 0;
    for (const engine::Image* image : engine::FindObjectsOfType<engine::Image>()) {
        if (!image->sprite.empty()) {
            ++sprites;
            EXPECT_TRUE(Found(engine::TextureFolders::UIPath(image->sprite))) << image->sprite;
        }
    }
    EXPECT_GE(sprites, 3) << "the HUD names its pictures";
    // The widgets' built-in looks.
    for (const char* look : {"joystick_knob", "joystick_base", "slider_track", "slider_fill", "slider_handle"}) {
        EXPECT_TRUE(Found(engine::TextureFolders::UIPath(look))) << look;
    }
}
