#pragma once

// The single owner of all sound the story plays, and of its closed captions.
//
// Every sound goes to a named channel; each channel is one audio player on the manager's own
// scene object "LorekitSoundManager", which survives scene loads. A new sound on a channel
// first stops what the channel plays; different channels play together. Channels are made on
// first use by either PlaySound form or SetChannelPriority and are never removed. Callers
// never keep the manager: they ask GetInstance every time. A manager whose object has died
// is replaced by a fresh one at the next GetInstance.
//
// Playback as the mixer does it:
// - A plain, unlooped play is a one-shot over the channel's player, whose assigned clip stays
//   as it was. It sounds at player volume x volume scale, and both are the requested volume,
//   so it is heard at volume squared; later volume changes on the channel reach it too.
// - Stopping a channel also ends its one-shots still sounding.
// - Volumes are passed on unclamped; the mixer renders negative ones as silence.
// - Priority: 0 is the most important, 256 the least, 128 is a new player's default.
//
// Muting belongs to the channel name, not to its player, and does not nest: a muted channel
// plays at volume 0 and keeps the volume last asked for, which UnmuteChannel gives back.
// A chunk loops by a routine on the manager that seeks back at the end of each pass; it
// outlives stops and new sounds on its channel and ends only on a StopLooping request.
//
// Captions: the caption resource "Strings" is read when the manager is made (its log lines go
// to the engine log in order). Each play of a clip whose asset name is a caption id cancels
// the lines of the caption started before that are not shown yet, and schedules the new
// caption's lines, each with its delay from the play. A line is looked up as a text id of the
// current language and shown literally when it is none. The caption text box is the active
// scene object tagged "ClosedCaptioning", looked for on every GetInstance while none is held.
//
// Trace records (when the trace is on):
//   "sound"      a play with a clip: {"channel", "clip", "loop", "volume"}; the chunk form
//                adds "start" and "end", the stretch of the clip in seconds after clamping
//                (end = start + duration). "volume" is the volume given to the player, so 0
//                on a muted channel.
//   "sound_stop" StopSoundEffect on an existing channel: {"channel"}.
//   "caption"    a caption line written into the box: {"line"} as in the resource, and
//                {"text"} now shown.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/caption_resource.h"
#include "engine/audio/audio_clip.h"
#include "engine/object/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/sound/audio_source.h"
#include "engine/ui/text.h"

namespace Brimwood::Lorekit {

class LorekitSoundManager : public engine::Behaviour {
  ENGINE_CLASS(LorekitSoundManager, engine::Behaviour)
 public:
  // The volume a muted channel gets back when it is unmuted.
  struct MutedChannelData {
    float tempVolume = 0.0f;
    std::string channel;
  };
  using ClosedCaption = Brimwood::Lorekit::ClosedCaption;

  // The manager of the current runtime, for scripts (see engine::Runtime::forStaticCall):
  // without one there is nowhere to put it, std::logic_error. Story code asks for its own
  // world's runtime's with `of`. Made on first use, in that runtime's world.
  static LorekitSoundManager& GetInstance();
  static LorekitSoundManager& of(engine::Runtime& aRuntime);

  // The run's single manager (each runtime keeps its own); none until the first GetInstance,
  // and none again once its object has been destroyed.
  struct InstanceSlot {
    engine::Ref<LorekitSoundManager> instance;
  };
  std::unordered_map<std::string, engine::Ref<engine::AudioSource>> audioChannels;
  engine::Ref<engine::Text> ccTextBox;
  std::map<std::string, ClosedCaption, std::less<>> ccMap;
  bool stopLoopingValue = false;
  std::string stopLoopingChannel;
  std::vector<engine::RoutineHandle> ccCoroutines;
  std::vector<MutedChannelData> mutedChannels;

  // Plays aSound on aChannel: looped as the player's clip, otherwise once as a one-shot.
  // No clip: only the channel is made.
  void PlaySound(engine::AudioClip* aSound, const std::string& aChannel, bool aLoop, float aVolume);
  // Plays the stretch of aSound from aStartTime for (aEndTime - start) seconds, once or over
  // and over; a loop pass ends only on a StopLooping request for the channel.
  void PlaySound(engine::AudioClip* aSound, const std::string& aChannel, bool aLoop,
                 float aStartTime, float aEndTime, float aVolume);
  void InitiateClosedCaptioning(const std::string& aSoundName);
  // Reads the caption resource again (a story being edited while it plays); captions already
  // running go on.
  void ReloadCaptions();
  // After aEndTime seconds (the chunk's duration), sends aChannel back to aStartTime and
  // waits again, unless a stop-looping request for the channel is pending.
  engine::Routine LoopSoundAfterSeconds(std::string aChannel, float aStartTime, float aEndTime);
  engine::Routine StopSoundAfterSeconds(std::string aChannel, float aTime);
  engine::Routine DisplayClosedCaption(float aDelay, std::string aValue,
                                       engine::RoutineHandle aCoroutine);
  void StopSoundEffect(const std::string& aChannel);
  // -1 (with a warning) for a channel that does not exist.
  float GetChannelVolume(const std::string& aChannel);
  void SetChannelVolume(const std::string& aChannel, float aVolume);
  void StopLooping(const std::string& aChannel);
  void SwapAudioChannels(const std::string& aChannelA, const std::string& aChannelB);
  void SetChannelPriority(const std::string& aChannel, int aPriority);
  void MuteChannel(const std::string& aChannel);
  void UnmuteChannel(const std::string& aChannel);

  static void DeclareFields(engine::FieldList<LorekitSoundManager>& fields) {
    fields.runtime<&LorekitSoundManager::audioChannels>("audioChannels")
        .runtime<&LorekitSoundManager::ccTextBox>("ccTextBox")
        .runtime<&LorekitSoundManager::ccMap>("ccMap")
        .runtime<&LorekitSoundManager::stopLoopingValue>("stopLoopingValue")
        .runtime<&LorekitSoundManager::stopLoopingChannel>("stopLoopingChannel")
        .runtime<&LorekitSoundManager::ccCoroutines>("ccCoroutines")
        .runtime<&LorekitSoundManager::mutedChannels>("mutedChannels");
  }

 private:
  // The channel's player, or null when there is no such channel.
  engine::AudioSource* channel(const std::string& aChannel) const;
  engine::AudioSource& createChannel(const std::string& aChannel);
  MutedChannelData* mutedEntry(const std::string& aChannel);
  // A muted channel keeps the requested volume for its unmute and plays at 0.
  float audibleVolume(const std::string& aChannel, float aVolume);
  void loadCaptions();
  void findCaptionTextBox();
  void warnNoChannel(const std::string& aChannel) const;
  // The recording of `aSound` in the current language: "Audio/voice.fr.wav" beside
  // "Audio/voice.wav" when the story has it, else `aSound` itself. Its captions stay those
  // of `aSound`'s name.
  engine::AudioClip* recordingInLanguage(engine::AudioClip* aSound);
};

}  // namespace Brimwood::Lorekit
