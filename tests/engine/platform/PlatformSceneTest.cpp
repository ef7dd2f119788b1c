// Cameras and audio sources built from scene data.
#include "engine/core/Math.h"  // first: GLM's left-handed mode

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A mono 8-bit WAV header for `bytes` bytes of sound at `rate` samples per second.
std::string Wav(uint32_t rate, uint32_t bytes) {
    std::string s;
    // WAV numbers are little-endian, so the low byte goes first: 8000 (0x1F40) is written as 40 1F
    // 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    s += "RIFF";
    u32(36 + 4 + 2 + bytes);
    s += "WAVE";
    s += "LIST";  // a chunk to skip, of odd size (padded)
    // The size counts "abc" without the padding byte, so a reader has to advance four bytes, not
    // three, to land on the "fmt " chunk.
    u32(3);
    s += "abc";
    s.push_back('\0');
    s += "fmt ";
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(rate);  // sample rate
    // One channel of one byte per sample makes the byte rate equal to the sample rate, so the
    // length in seconds is simply bytes / rate.
    u32(rate);  // byte rate
    u16(1);     // block align
    u16(8);     // bits
    s += "data";
    u32(bytes);
    // 0x80 is the midpoint of unsigned 8-bit samples, which is silence.
    s += std::string(bytes, '\x80');
    return s;
}

// Gives each test its own temporary assets folder with three clips: a valid WAV, a file that
// merely starts like one, and an Ogg stub. Resources points at that folder until TearDown, and
// Load builds components from inline JSON in a new scene.
class PlatformSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array is needed because mkdtemp replaces the X characters in place with the
        // name it picked.
        char tmpl[] = "/tmp/vorsk-platform-assets-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        fs::create_directories(root / "Audio");
        std::ofstream(root / "Audio" / "Click.wav", std::ios::binary) << Wav(8000, 4000);
        std::ofstream(root / "Audio" / "Broken.wav", std::ios::binary) << "RIFFnope";
        std::ofstream(root / "Audio" / "Theme.ogg", std::ios::binary) << "OggS";
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot({});
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    assets::LoadedObjects Load(const std::string& json) {
        Scene& scene = engine.scenes().CreateScene("Test");
        // The fixture writes no scene file under this path; the objects come from the JSON text
        // passed in.
        return assets::LoadSceneObjects(scene, json, "Scenes/Test.json");
    }
    Engine engine;
    fs::path root;
};

TEST_F(PlatformSceneTest, CameraFieldsFromSceneData) {
    LogCapture log;
    auto loaded = Load(R"({"objects": [
      {"id": "side", "name": "Side", "components": [{"type": "Camera"}]},
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10],
       "components": [{"type": "Camera", "fieldOfView": 40, "orthographic": true, "orthographicSize": 12,
                       "nearClipPlane": 1, "farClipPlane": 200, "depth": 2, "clearFlags": "SolidColor",
                       "backgroundColor": [0.1, 0.2, 0.3, 1], "rect": [0, 0, 0.5, 1]}]}]})");
    // The first log line is added to a failure message to show the cause; the empty check is there
    // because front() on an empty list is undefined.
    EXPECT_EQ(loaded.errors, 0) << (log.lines().empty() ? "" : log.lines().front().text);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // "side" comes first in the data, so this shows that main() goes by the MainCamera tag and not
    // by creation order.
    EXPECT_EQ(cam, loaded.Find("cam")->GetComponent<Camera>());
    EXPECT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_TRUE(cam->orthographic());
    EXPECT_EQ(cam->orthographicSize, 12.0f);
    EXPECT_EQ(cam->nearClipPlane, 1.0f);
    EXPECT_EQ(cam->farClipPlane, 200.0f);
    EXPECT_EQ(cam->depth, 2.0f);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(cam->backgroundColor.g, 0.2f);
    EXPECT_EQ(cam->rect(), (Rect{0, 0, 0.5f, 1}));
    // The untagged one keeps the constructor's values.
    Camera* side = loaded.Find("side")->GetComponent<Camera>();
    EXPECT_EQ(side->fieldOfView, 60.0f);
    EXPECT_FALSE(side->orthographic());
}

TEST_F(PlatformSceneTest, BadCameraFieldIsReportedAndTheRestLoads) {
    LogCapture log;
    auto loaded = Load(R"({"objects": [{"id": "cam", "name": "Cam", "components": [
        {"type": "Camera", "fieldOfView": "wide", "orthographicSize": 3, "clearFlags": "Sky"}]}]})");
    // One error for the text given as a number and one for the unknown flag name. Each bad field
    // keeps its default while its valid neighbour orthographicSize is still applied.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fieldOfView"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "clearFlags"));
    Camera* cam = loaded.Find("cam")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 60.0f);
    EXPECT_EQ(cam->orthographicSize, 3.0f);
}

TEST_F(PlatformSceneTest, AudioSourceWithAClipFile) {
    LogCapture log;
    auto loaded = Load(R"({"objects": [
      {"id": "a", "name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Audio/Click", "volume": 0.5, "loop": false}]},
      {"id": "b", "name": "Music", "components": [
        {"type": "AudioSource", "clip": "Audio/Theme", "playOnAwake": false, "loop": true}]}]})");
    EXPECT_EQ(loaded.errors, 0) << (log.lines().empty() ? "" : log.lines().front().text);
    auto* a = loaded.Find("a")->GetComponent<AudioSource>();
    // Stops the test here if either pointer is null, since the lines below go through both.
    ASSERT_TRUE(a && a->clip);
    EXPECT_EQ(a->clip->name, "Click");
    // Click.wav holds 4000 one-byte samples at 8000 per second, which is half a second.
    EXPECT_FLOAT_EQ(a->clip->length, 0.5f);
    EXPECT_EQ(a->volume, 0.5f);
    EXPECT_TRUE(a->isPlaying());  // played on awake
    // Runs past the 0.5 second clip; with loop off, the source has to stop by itself.
    engine.RunFor(0.6);
    EXPECT_FALSE(a->isPlaying());

    auto* b = loaded.Find("b")->GetComponent<AudioSource>();
    ASSERT_TRUE(b && b->clip);
    EXPECT_EQ(b->clip->length, 0.0f);  // not a format whose length is read
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(b->loop);
}

TEST_F(PlatformSceneTest, BrokenClipFileIsReported) {
    LogCapture log;
    auto loaded = Load(R"({"objects": [{"id": "a", "name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Audio/Broken", "volume": 0.25}]}]})");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken"));
    auto* a = loaded.Find("a")->GetComponent<AudioSource>();
    ASSERT_NE(a, nullptr);
    // A clip that cannot be read costs the source just its clip: the component is still created
    // and its other fields are set.
    EXPECT_EQ(a->clip, nullptr);
    EXPECT_EQ(a->volume, 0.25f);
}

TEST(WavLengthTest, ReadsTheHeader) {
    std::istringstream good(Wav(22050, 22050 * 2));
    // value_or(-1) turns a missing result into a plain mismatch. 44100 bytes at 22050 per second
    // give 2 seconds.
    EXPECT_FLOAT_EQ(WavLength(good).value_or(-1), 2.0f);
    // Three ways to fail: no data at all, a RIFF file with the wrong form tag, and a valid file
    // cut at byte 30, in the middle of the "fmt " chunk's size. The explicit length 12 keeps the
    // zero bytes, which would otherwise end the string after "RIFF".
    for (std::string bad :
         {std::string(), std::string("RIFF\0\0\0\0WAVX", 12), Wav(8000, 10).substr(0, 30)}) {
        std::istringstream in(bad);
        EXPECT_FALSE(WavLength(in).has_value());
    }
}

}  // namespace
