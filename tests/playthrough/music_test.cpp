/*
 * Checks which track plays, and how loud, at four points: in the menu, during the fade after
 * Start, in the game and after the last puzzle. Each run stops at the point in question, and the
 * audio part of its dump is compared.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/headless_run.h"

namespace dv::test {
namespace {

// The music a player hears on the way through the game, read from the audio state of the dump.
class MusicPlaythrough : public PlaythroughTest {};

TEST_F(MusicPlaythrough, TheMenuKeepsItsOwnMusic) {
    const auto dump = dir / "menu.json";
    const CommandRun run = runGame("--headless --frames 360 --data-dir " + (dir / "data").string() +
                                   " --dump-state " + dump.string());
    // Asserted before the dump is read, because this parse throws on a missing or broken file.
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::ifstream in(dump);
    const auto audio = nlohmann::json::parse(in)["audio"];
    EXPECT_EQ(audio["music"], "sounds/music/main_menu.ogg");
    EXPECT_EQ(audio["currentBGM"], "MainMenu");
    EXPECT_EQ(audio["changeBGMusic"], "MainMenu") << "no change pending";
    EXPECT_EQ(audio["musicPlaying"], true);
    EXPECT_EQ(audio["volume"], 1.0);
}

TEST_F(MusicPlaythrough, StartFadesTheMenuMusicIntoTheGames) {
    const auto fading = playHeadless("music_start.script", dir / "data")["audio"];
    EXPECT_EQ(fading["music"], "sounds/music/main_menu.ogg");
    EXPECT_EQ(fading["changeBGMusic"], "InGame");
    // A fall from 1.0 to 0 within one second stands at 0.5 here, and the tolerance of 0.05 covers
    // three frames either way.
    EXPECT_NEAR(fading["volume"].get<double>(), 0.5, 0.05) << "half a second into the fade";
    // A second folder gives this run a new save too, untouched by the run before.
    const auto playing = playHeadless("music_in_game.script", dir / "data2")["audio"];
    EXPECT_EQ(playing["music"], "sounds/music/in_game.ogg");
    EXPECT_EQ(playing["currentBGM"], "InGame");
    // MainMenu is also the resting value of this field, so here it means that no change is
    // pending, not that the menu's music is coming back.
    EXPECT_EQ(playing["changeBGMusic"], "MainMenu");
    EXPECT_EQ(playing["volume"], 1.0) << "the new piece starts at the player's volume";
}

TEST_F(MusicPlaythrough, TheLastPuzzleBringsTheEndScenesMusic) {
    const auto audio = playHeadless("first_chain.script", dir / "data")["audio"];
    EXPECT_EQ(audio["music"], "sounds/music/end_scene.ogg");
    EXPECT_EQ(audio["currentBGM"], "EndScene");
    EXPECT_EQ(audio["musicPlaying"], true);
}

}  // namespace
}  // namespace dv::test
