/*
 * Checks that the headless backend stands in for real devices by recording what the engine asks of
 * them. The world gets its services from the backend, so a test acts through components or the
 * platform interface and then reads the result from the backend's own objects. The Take calls
 * return what was recorded and empty the record, while Events and Addresses leave it in place. No
 * test here steps a frame: each effect must show at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/headless_backend.hpp"
#include "engine/audio_source.hpp"
#include "engine/game_object.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/world.hpp"

namespace {

using AudioEvent = backends::RecordingAudioDevice::Event;

class HeadlessTest : public ::testing::Test {
 protected:
  // The order matters: the world is built from services that point to prefs and backend, so it
  // must come after them and be destroyed before them.
  engine::MemoryPreferenceStore prefs;
  backends::HeadlessBackend backend;
  engine::World world{backend.MakeServices(&prefs)};
};

TEST_F(HeadlessTest, ServicesPointAtTheBackendsDevices) {
  // A second set of services made from the same backend points to the same devices as the world's
  // set, since the backend owns them.
  engine::Services services = backend.MakeServices(&prefs);
  EXPECT_EQ(services.prefs, &prefs);
  EXPECT_EQ(services.audio, &backend.audio);
  EXPECT_EQ(services.haptics, &backend.haptics);
  EXPECT_EQ(services.platform, &backend.platform);
  // Nothing is drawn headless, so there is no presenter to hand out.
  EXPECT_EQ(services.presenter, nullptr);
}

TEST_F(HeadlessTest, AudioSourcesPlayOnTheirOwnChannelsAndAreRecordedInOrder) {
  engine::GameObject& player = world.CreateObject("SoundPlayer");
  auto& music = player.AddComponent<engine::AudioSource>();
  auto& effect = player.AddComponent<engine::AudioSource>();
  // Two sources on one object must not share a channel, or the recorded Stop could not be told
  // apart as belonging to the effect alone.
  ASSERT_NE(music.Channel(), effect.Channel());
  music.clip = "bgm";
  music.loop = true;
  music.volume = 0.4f;
  effect.clip = "merge";
  effect.pitch = 1.5f;
  music.Play();
  effect.Play();
  effect.Stop();

  auto events = backend.audio.TakeEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, AudioEvent::Kind::Play);
  EXPECT_EQ(events[0].channel, music.Channel());
  EXPECT_EQ(events[0].clip, "bgm");
  EXPECT_TRUE(events[0].loop);
  EXPECT_FLOAT_EQ(events[0].volume, 0.4f);
  EXPECT_EQ(events[1].clip, "merge");
  EXPECT_FLOAT_EQ(events[1].pitch, 1.5f);
  EXPECT_FALSE(events[1].loop);
  EXPECT_EQ(events[2].kind, AudioEvent::Kind::Stop);
  EXPECT_EQ(events[2].channel, effect.Channel());
  // The first take emptied the record, so a later check sees only newer events.
  EXPECT_TRUE(backend.audio.TakeEvents().empty());
}

TEST_F(HeadlessTest, ClonedSourceGetsAFreshChannel) {
  engine::GameObject& original = world.CreateObject("Tile");
  auto& source = original.AddComponent<engine::AudioSource>();
  source.clip = "pop";
  engine::GameObject& copy = world.Clone(original, nullptr);
  auto* copied = copy.GetComponent<engine::AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_GE(copied->Channel(), 0);
  // Settings such as the clip are copied, but the channel belongs to one source. With a shared
  // channel, stopping the copy would address the original's sound as well.
  EXPECT_NE(copied->Channel(), source.Channel());
  EXPECT_EQ(copied->clip, "pop");
  // One channel for the original and one for the copy; cloning takes no extra one.
  EXPECT_EQ(backend.audio.ChannelCount(), 2);
}

TEST_F(HeadlessTest, HidingASoundingSourceStopsIt) {
  engine::GameObject& panel = world.CreateObject("Panel");
  auto& source = panel.AddComponent<engine::AudioSource>();
  source.clip = "tick";
  source.loop = true;
  panel.SetActive(false);  // nothing sounding: nothing to stop
  panel.SetActive(true);
  source.Play();
  panel.SetActive(false);
  auto events = backend.audio.TakeEvents();
  // Play and the Stop from the second hiding. A Stop recorded for the first, silent hiding would
  // make three.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, AudioEvent::Kind::Stop);
}

TEST_F(HeadlessTest, PlayOnAwakePlaysWhenShown) {
  engine::GameObject& banner = world.CreateObject("Banner");
  // Hidden before the source is added, so playOnAwake and the clip can be set before anything
  // plays; showing the banner is what starts it.
  banner.SetActive(false);
  auto& source = banner.AddComponent<engine::AudioSource>();
  source.clip = "fanfare";
  source.playOnAwake = true;
  EXPECT_TRUE(backend.audio.Events().empty());
  banner.SetActive(true);
  ASSERT_EQ(backend.audio.Events().size(), 1u);
  EXPECT_EQ(backend.audio.Events()[0].clip, "fanfare");
}

TEST_F(HeadlessTest, HapticsAreRecordedInOrderAndDrained) {
  backend.haptics.Play(engine::HapticKind::Selection);
  backend.haptics.Play(engine::HapticKind::RigidImpact);
  const std::vector<engine::HapticKind> expected{engine::HapticKind::Selection,
                                                 engine::HapticKind::RigidImpact};
  EXPECT_EQ(backend.haptics.TakeKinds(), expected);
  EXPECT_TRUE(backend.haptics.TakeKinds().empty());
}

TEST_F(HeadlessTest, PlatformStoresWhatTheGameSetsAndRecordsAddresses) {
  // This is the backend's platform seen through the engine's interface, so changes made on either
  // side show on the other.
  engine::Platform& platform = world.GetPlatform();
  EXPECT_EQ(platform.ScreenSize(), (engine::Vec2{1080.0f, 1920.0f}));
  EXPECT_TRUE(platform.NetworkReachable());
  EXPECT_EQ(platform.PackageIdentifier(), "com.tarnvelt.game");

  platform.SetTargetFrameRate(60);
  platform.SetNeverSleep(true);
  backend.platform.SetNetworkReachable(false);
  backend.platform.SetScreenSize({720.0f, 1600.0f});
  platform.OpenAddress("mailto:support@example.com");
  platform.OpenAddress("https://example.com/privacy");

  EXPECT_EQ(platform.TargetFrameRate(), 60);
  EXPECT_TRUE(backend.platform.NeverSleep());
  EXPECT_FALSE(platform.NetworkReachable());
  // The world reports the new size without a frame in between.
  EXPECT_EQ(world.ScreenSize(), (engine::Vec2{720.0f, 1600.0f}));
  const std::vector<std::string> opened{"mailto:support@example.com", "https://example.com/privacy"};
  EXPECT_EQ(backend.platform.TakeAddresses(), opened);
  EXPECT_TRUE(backend.platform.Addresses().empty());
}

}  // namespace
