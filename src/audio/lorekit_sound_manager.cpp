/*
 * Plays the story's sounds on named channels and shows the caption lines that belong to them. Both
 * `PlaySound` forms take the same path: get the channel's player, choose the recording for the
 * language, apply muting, stop the old sound, start the new one, then trace and caption it. Timed
 * work runs in routines that look their channel or text box up again when they wake, so they act
 * on what is there then. Muted volumes and the one pending request to stop looping are kept on the
 * manager, apart from the players.
 */
#include "audio/lorekit_sound_manager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/log/log.h"
#include "engine/resources/asset.h"
#include "engine/resources/resource_store.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "localization/localization.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitSoundManager, "Brimwood.Lorekit.LorekitSoundManager")

namespace Brimwood::Lorekit {

namespace {

constexpr const char* kManagerObjectName = "LorekitSoundManager";
constexpr const char* kCaptionResource = "Strings";
constexpr const char* kCaptionTextBoxTag = "ClosedCaptioning";

// Rounded to millionths, as trace times are, so a float reads as it was written (0.4).
double traceNumber(float value) {
  // Widening 0.4f gives about 0.400000006; times 1e6 that rounds to 400000, and the division gives
  // 0.4 again.
  return std::round(static_cast<double>(value) * 1e6) / 1e6;
}

void traceSound(engine::Trace& trace, const std::string& aChannel, const engine::AudioClip& aSound,
                bool aLoop, float aVolume, nlohmann::json chunk = nullptr) {
  if (!trace.enabled()) return;
  nlohmann::json fields{{"channel", aChannel},
                        {"clip", aSound.name()},
                        {"loop", aLoop},
                        {"volume", traceNumber(aVolume)}};
  // The default null chunk adds nothing; only the form that plays a stretch of a clip passes an
  // object with extra fields.
  if (chunk.is_object()) fields.update(chunk);
  trace.record("sound", std::move(fields));
}

}  // namespace

LorekitSoundManager& LorekitSoundManager::GetInstance() {
  return of(engine::Runtime::forStaticCall("LorekitSoundManager::GetInstance"));
}

// Finds the runtime's manager or builds it. An emptied reference counts as no manager, so a
// destroyed one is rebuilt with no channels, no mutes and freshly read captions. The text box is
// searched for outside the creation branch because it can vanish with its scene while the manager
// lives on.
LorekitSoundManager& LorekitSoundManager::of(engine::Runtime& aRuntime) {
  engine::Ref<LorekitSoundManager>& instance = aRuntime.service<InstanceSlot>().instance;
  if (!instance) {
    engine::World& world = aRuntime.world();
    engine::GameObject* object = world.createObject(kManagerObjectName);
    world.dontDestroyOnLoad(object);
    LorekitSoundManager* manager = object->AddComponent<LorekitSoundManager>();
    instance = manager;
    manager->audioChannels.clear();
    manager->ccCoroutines.clear();
    manager->mutedChannels.clear();
    manager->ccMap.clear();
    manager->loadCaptions();
  }
  LorekitSoundManager& manager = *instance;
  if (!manager.ccTextBox) manager.findCaptionTextBox();
  return manager;
}

void LorekitSoundManager::loadCaptions() {
  engine::ResourceStore& store = world()->resources();
  // The limit has to be in place before `Load`, or the file would be read without it.
  store.setFileLimit(std::string("Resources/") + kCaptionResource, engine::kCaptionResourceLimit);
  auto* resource = store.Load<engine::TextAsset>(kCaptionResource);
  if (resource == nullptr) return;
  CaptionResource captions = readCaptionResource(resource->text, store.storyPathOf(*resource));
  for (const engine::LogLine& line : captions.log) log().write(line.level, line.message);
  // The table is in id order, so each caption goes in at the end of the map at once.
  ccMap.clear();
  // The hint only affects speed: an id out of order would still land in its place, and a repeated
  // id keeps its first caption.
  for (const auto& [id, caption] : captions.captions)
    ccMap.emplace_hint(ccMap.end(), id, caption.toOwned());
}

void LorekitSoundManager::ReloadCaptions() {
  engine::ResourceStore& store = world()->resources();
  // Released first so that the `Load` in `loadCaptions` reads the file anew instead of getting the
  // text already held.
  if (auto* held = store.Load<engine::TextAsset>(kCaptionResource)) store.Release(held);
  // `loadCaptions` returns before its own clear when the resource is gone, so without this the old
  // captions would stay.
  ccMap.clear();
  loadCaptions();
}

void LorekitSoundManager::findCaptionTextBox() {
  engine::GameObject* box = world()->findWithTag(kCaptionTextBoxTag);
  ccTextBox = box ? box->GetComponent<engine::Text>() : nullptr;
}

// Null also when the name is known but its player has been destroyed; `createChannel` then puts a
// new player under the same name.
engine::AudioSource* LorekitSoundManager::channel(const std::string& aChannel) const {
  const auto it = audioChannels.find(aChannel);
  return it == audioChannels.end() ? nullptr : it->second.get();
}

engine::AudioSource& LorekitSoundManager::createChannel(const std::string& aChannel) {
  if (engine::AudioSource* existing = channel(aChannel)) return *existing;
  auto* player = gameObject()->AddComponent<engine::AudioSource>();
  player->setPlayOnAwake(false);
  audioChannels[aChannel] = player;
  return *player;
}

// The result points into `mutedChannels`, so it holds only until an entry is added or erased.
LorekitSoundManager::MutedChannelData* LorekitSoundManager::mutedEntry(
    const std::string& aChannel) {
  const auto it =
      std::find_if(mutedChannels.begin(), mutedChannels.end(),
                   [&](const MutedChannelData& entry) { return entry.channel == aChannel; });
  return it == mutedChannels.end() ? nullptr : &*it;
}

// Has a side effect: on a channel muted at 0.8, a play at 0.5 returns 0 and replaces the kept 0.8,
// so unmuting gives 0.5.
float LorekitSoundManager::audibleVolume(const std::string& aChannel, float aVolume) {
  MutedChannelData* muted = mutedEntry(aChannel);
  if (muted == nullptr) return aVolume;
  muted->tempVolume = aVolume;
  return 0.0f;
}

void LorekitSoundManager::warnNoChannel(const std::string& aChannel) const {
  log().warning("No audio channel named: " + aChannel);
}

namespace {

// The suffix of a recording in a language: "voice.fr.wav".
std::string_view languageSuffix(std::string_view aLanguageKey) {
  if (aLanguageKey == "french") return "fr";
  if (aLanguageKey == "german") return "de";
  if (aLanguageKey == "spanish") return "es";
  if (aLanguageKey == "portuguese") return "pt";
  // Any other key, English included, ends up here. If the story has no ".en" file,
  // `recordingInLanguage` falls back to the clip it was given.
  return "en";
}

}  // namespace

engine::AudioClip* LorekitSoundManager::recordingInLanguage(engine::AudioClip* aSound) {
  engine::World* world = this->world();
  if (aSound == nullptr || world == nullptr) return aSound;
  engine::ResourceStore& store = world->resources();
  const std::filesystem::path path(store.storyPathOf(*aSound));
  // The suffix goes between stem and extension, so a clip without a path or an extension has no
  // language variant to look for.
  if (path.empty() || !path.has_extension()) return aSound;
  const std::string_view suffix =
      languageSuffix(localization::stateOf(world->runtime()).currentLanguage);
  // With German, "Audio/voice.wav" becomes "Audio/voice.de.wav". `generic_string` keeps forward
  // slashes on every platform, as story paths are written.
  const std::string recording =
      (path.parent_path() /
       (path.stem().string() + "." + std::string(suffix) + path.extension().string()))
          .generic_string();
  std::error_code ec;
  // The overload with an error code returns false on a file system error instead of throwing, so
  // the sound still plays in its original recording.
  if (!std::filesystem::exists(store.rootFor(recording) / recording, ec)) return aSound;
  auto loaded = store.loadFile(recording, engine::AudioClip::StaticClass());
  if (!loaded) {
    // A recording that exists but cannot be loaded costs only a warning; the original clip is
    // played.
    log().warning(loaded.error().message);
    return aSound;
  }
  return static_cast<engine::AudioClip*>(loaded.value());
}

void LorekitSoundManager::PlaySound(engine::AudioClip* aSound, const std::string& aChannel,
                                    bool aLoop, float aVolume) {
  engine::AudioSource& player = createChannel(aChannel);
  if (aSound == nullptr) return;
  // Taken before the clip may be exchanged for its translated recording, whose name differs and
  // would miss the caption id.
  const std::string captionId = aSound->name();
  aSound = recordingInLanguage(aSound);
  aVolume = audibleVolume(aChannel, aVolume);
  // Needed before a one-shot too, since `PlayOneShot` adds to what is sounding and does not
  // replace it.
  if (player.isPlaying()) player.Stop();
  player.setLoop(aLoop);
  if (aLoop) {
    player.setClip(aSound);
    player.setVolume(aVolume);
    player.Play();
  } else {
    player.setVolume(aVolume);
    // The volume counts twice, as player volume and as scale: 0.5 is heard at 0.25.
    player.PlayOneShot(aSound, aVolume);
  }
  traceSound(trace(), aChannel, *aSound, aLoop, aVolume);
  InitiateClosedCaptioning(captionId);
}

void LorekitSoundManager::PlaySound(engine::AudioClip* aSound, const std::string& aChannel,
                                    bool aLoop, float aStartTime, float aEndTime, float aVolume) {
  engine::AudioSource& player = createChannel(aChannel);
  if (aSound == nullptr) return;
  const std::string captionId = aSound->name();
  aSound = recordingInLanguage(aSound);
  aVolume = audibleVolume(aChannel, aVolume);
  if (player.isPlaying()) player.Stop();
  // The player must not wrap by itself at the clip's end; repeating is left to
  // `LoopSoundAfterSeconds`, which returns to the start of the stretch.
  player.setLoop(false);
  player.setClip(aSound);
  player.setVolume(aVolume);
  player.Play();
  const float length = aSound->length();
  const float start = std::clamp(aStartTime, 0.0f, length);
  // Measured from the clamped start: in a 10 second clip, 2 to 5 gives start 2 and duration 3. An
  // end before the start gives duration 0.
  const float duration = std::clamp(aEndTime - start, 0.0f, length);
  player.setTime(start);
  if (aLoop) {
    StartRoutine(LoopSoundAfterSeconds(aChannel, start, duration));
  } else {
    StartRoutine(StopSoundAfterSeconds(aChannel, duration));
  }
  traceSound(trace(), aChannel, *aSound, aLoop, aVolume,
             {{"start", traceNumber(start)}, {"end", traceNumber(start + duration)}});
  InitiateClosedCaptioning(captionId);
}

// Replaces the running caption with the one for this clip. A clip without a caption returns before
// the cancelling, so lines already scheduled by an earlier clip still appear.
void LorekitSoundManager::InitiateClosedCaptioning(const std::string& aSoundName) {
  const auto found = ccMap.find(aSoundName);
  if (found == ccMap.end()) return;
  for (const engine::RoutineHandle routine : ccCoroutines) StopRoutine(routine);
  ccCoroutines.clear();
  // A copy: the lines' routines must not depend on the map entry.
  const ClosedCaption caption = found->second;
  // Texts and times are paired by index and the surplus is dropped: three texts with two times
  // show two lines.
  const std::size_t lines = std::min(caption.text.size(), caption.time.size());
  for (std::size_t i = 0; i < lines; ++i) {
    // All lines are started together, so delays of 0 and 2.5 show them 0 and 2.5 seconds after the
    // play, not one after the other.
    ccCoroutines.push_back(
        StartRoutine(DisplayClosedCaption(caption.time[i], caption.text[i], {})));
  }
}

// Each pass is a routine of its own that starts its successor. The name is taken by value because
// the routine outlives the call that started it; a reference could dangle after the wait.
engine::Routine LorekitSoundManager::LoopSoundAfterSeconds(std::string aChannel, float aStartTime,
                                                           float aEndTime) {
  co_await engine::Seconds{aEndTime};
  if (stopLoopingValue && stopLoopingChannel == aChannel) {
    // The request is used up here, so a loop started later on the same channel is not ended by it.
    stopLoopingValue = false;
    stopLoopingChannel.clear();
    co_return;
  }
  StartRoutine(LoopSoundAfterSeconds(aChannel, aStartTime, aEndTime));
  if (engine::AudioSource* player = channel(aChannel)) player->setTime(aStartTime);
}

engine::Routine LorekitSoundManager::StopSoundAfterSeconds(std::string aChannel, float aTime) {
  co_await engine::Seconds{aTime};
  StopSoundEffect(aChannel);
}

engine::Routine LorekitSoundManager::DisplayClosedCaption(float aDelay, std::string aValue,
                                                          engine::RoutineHandle aCoroutine) {
  co_await engine::Seconds{aDelay};
  // Read after the wait, so the line goes to the box held by then, or is dropped when there is
  // none.
  if (engine::Text* box = ccTextBox.get()) {
    try {
      Localization::LocalizeText(*box, aValue);
    } catch (...) {  // whatever the lookup's failure, the line itself is shown
      box->setText(aValue);
    }
    if (trace().enabled()) trace().record("caption", {{"line", aValue}, {"text", box->text()}});
  }
  // `InitiateClosedCaptioning` passes an empty handle, so finished lines stay in the list until
  // the next caption clears it.
  if (aCoroutine) std::erase(ccCoroutines, aCoroutine);
}

void LorekitSoundManager::StopSoundEffect(const std::string& aChannel) {
  engine::AudioSource* player = channel(aChannel);
  if (player == nullptr) return warnNoChannel(aChannel);
  player->Stop();
  if (trace().enabled()) trace().record("sound_stop", {{"channel", aChannel}});
}

// Reads the player itself, so a channel just muted at 0.8 gives 0, not the kept 0.8.
float LorekitSoundManager::GetChannelVolume(const std::string& aChannel) {
  const engine::AudioSource* player = channel(aChannel);
  if (player == nullptr) {
    warnNoChannel(aChannel);
    return -1.0f;
  }
  return player->volume();
}

void LorekitSoundManager::SetChannelVolume(const std::string& aChannel, float aVolume) {
  engine::AudioSource* player = channel(aChannel);
  if (player == nullptr) return warnNoChannel(aChannel);
  player->setVolume(aVolume);
}

// Takes effect when the channel's current pass ends. There is one request for all channels, so a
// later call replaces one that no pass has taken yet.
void LorekitSoundManager::StopLooping(const std::string& aChannel) {
  stopLoopingValue = true;
  stopLoopingChannel = aChannel;
}

// Exchanges the players behind two names, so sounds go on without a break. Routines find players
// by name and therefore act on the swapped-in player from then on. An unknown name changes
// nothing.
void LorekitSoundManager::SwapAudioChannels(const std::string& aChannelA,
                                            const std::string& aChannelB) {
  const auto a = audioChannels.find(aChannelA);
  const auto b = audioChannels.find(aChannelB);
  if (a == audioChannels.end() || b == audioChannels.end()) return;
  std::swap(a->second, b->second);
}

void LorekitSoundManager::SetChannelPriority(const std::string& aChannel, int aPriority) {
  createChannel(aChannel).setPriority(aPriority);
}

void LorekitSoundManager::MuteChannel(const std::string& aChannel) {
  // A second mute would save the player's 0 as the volume to give back.
  if (mutedEntry(aChannel) != nullptr) return;
  // A name without a channel is recorded too, so its first sound already starts silent and
  // `audibleVolume` fills in the volume.
  MutedChannelData entry{0.0f, aChannel};
  if (engine::AudioSource* player = channel(aChannel)) {
    entry.tempVolume = player->volume();
    player->setVolume(0.0f);
  }
  mutedChannels.push_back(std::move(entry));
}

void LorekitSoundManager::UnmuteChannel(const std::string& aChannel) {
  MutedChannelData* entry = mutedEntry(aChannel);
  if (entry == nullptr) return;
  // Must come before the erase, which invalidates `entry`.
  if (engine::AudioSource* player = channel(aChannel)) player->setVolume(entry->tempVolume);
  mutedChannels.erase(mutedChannels.begin() + (entry - mutedChannels.data()));
}

}  // namespace Brimwood::Lorekit
