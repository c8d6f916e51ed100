#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/AssetPaths.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureFolders.h"
#include "engine/ui/Image.h"
#include "game/level/LevelLibrary.h"
#include "game/state/GameAssets.h"
#include "support/LevelFixture.h"
#include "support/PlayerWorld.h"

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
