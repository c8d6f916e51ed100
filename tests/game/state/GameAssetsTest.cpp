// Where the game finds its data files: an installed copy beside the executable before the build's folders.
#include <gtest/gtest.h>

#include <fstream>

#include "game/state/GameAssets.h"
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
