#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/services/Assets.h"

using namespace Quillfen::Engine;
namespace fs = std::filesystem;

// Without a device nothing is decoded: a clip's length comes from its headers,
// and must be exactly what the decoded clip measures, or sound sources would
// come back to their pool at other times than on a real device.
TEST(Audio, LengthsFromHeadersEqualDecodedLengthsForEveryShippedSound) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(AudioSystem::kFrequency, AUDIO_S16SYS, AudioSystem::kChannels, 1024), 0);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(QUILLFEN_TEST_ASSETS) / "sounds")) {
        if (entry.path().extension() != ".ogg" || entry.path().stem() == "Music") continue;
        Mix_Chunk* chunk = Mix_LoadWAV(entry.path().string().c_str());
        ASSERT_NE(chunk, nullptr) << entry.path();
        const float decoded =
            static_cast<float>(chunk->alen) / static_cast<float>(freq * channels * (SDL_AUDIO_BITSIZE(format) / 8));
        EXPECT_EQ(AudioSystem::ClipLengthFromHeaders(entry.path()), decoded) << entry.path();
        Mix_FreeChunk(chunk);
        ++checked;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_GT(checked, 10);
}

TEST(Audio, WithoutADeviceClipsHaveLengthsAndNothingPlays) {
    const fs::path dir = fs::temp_directory_path() / "quillfen-audio-test";
    fs::create_directories(dir / "sounds");
    {
        // Half a second of 22050 Hz mono 16-bit PCM, and a file that is no sound.
        std::ofstream wav(dir / "sounds" / "Beep.wav", std::ios::binary);
        auto u32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
        const uint32_t frames = 22050 / 2;
        wav << "RIFF";
        u32(36 + frames * 2);
        wav << "WAVEfmt ";
        u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
        wav << "data";
        u32(frames * 2);
        for (uint32_t i = 0; i < frames; ++i) u16(0);
        std::ofstream(dir / "sounds" / "Broken.ogg") << "not a sound";
    }
    Assets assets(dir);
    AudioSystem audio(assets, false);
    EXPECT_FALSE(audio.hasDevice());
    AudioClip* beep = audio.GetClip("Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_FLOAT_EQ(beep->length, 0.5f);
    EXPECT_EQ(beep->chunk, nullptr) << "nothing decoded";
    EXPECT_EQ(audio.PlayChunk(beep, false, 1.0f), -1);
    EXPECT_EQ(audio.GetClip("Broken"), nullptr);
    EXPECT_EQ(audio.GetClip("Missing"), nullptr);
    fs::remove_all(dir);
}

TEST(Audio, MutedMusicIsNotDecodedUntilTurnedUp) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays nothing, but decodes as a real one would
    Assets assets{fs::path(QUILLFEN_TEST_ASSETS)};
    AudioSystem audio(assets, true);
    ASSERT_TRUE(audio.hasDevice());
    AudioClip* music = audio.GetMusic("Music");
    ASSERT_NE(music, nullptr);
    audio.PlayMusic(music, true, 0.0f);
    EXPECT_FALSE(audio.musicStreaming());
    audio.SetMusicVolume(0.5f);
    EXPECT_TRUE(audio.musicStreaming());
    audio.SetMusicVolume(0.0f);
    EXPECT_FALSE(audio.musicStreaming()) << "muted while playing";
    audio.SetMusicVolume(1.0f);
    EXPECT_TRUE(audio.musicStreaming());
    audio.HaltMusic();
    audio.SetMusicVolume(1.0f);
    EXPECT_FALSE(audio.musicStreaming()) << "halted music stays halted";
}
