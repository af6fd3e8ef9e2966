#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/player_id.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace engine {

class Mixer;

// An audio player on a scene object: one player of the world's mixer, held from the
// component's Awake (or its first use, if that comes earlier) until it is destroyed.
//
// Stored settings: clip, volume (1), loop (false), priority (128: 0 most important, 256 least;
// see Mixer), playOnAwake (true). Every setter goes straight to the mixer, and the getters
// report what was set. Behaviour:
// - With playOnAwake, the clip plays whenever the component becomes active and enabled
//   (Awake, and every later OnEnable).
// - Switching the component or its object off stops it (one-shots included).
// - Play() plays the assigned clip from the current position; when it already plays, it goes
//   on unchanged. Stop() ends the clip and every one-shot and rewinds to 0.
// - PlayOneShot() sounds a clip once on top, at volume x volumeScale, leaving the assigned
//   clip as it is; several may overlap.
// - A component that is not in a world holds no player: its operations only store settings
//   (Play, PlayOneShot and setTime then do nothing) and its queries report silence.
class AudioSource : public Behaviour {
  ENGINE_CLASS(AudioSource, Behaviour)
 public:
  ~AudioSource() override;

  AudioClip* clip() const { return clip_.get(); }
  void setClip(AudioClip* clip);
  float volume() const { return volume_; }
  void setVolume(float volume);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  int priority() const { return priority_; }
  void setPriority(int priority);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool playOnAwake);

  // Playback position in the assigned clip, in seconds.
  float time() const;
  void setTime(float seconds);

  void Play();
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  void Stop();
  // True while the assigned clip or any one-shot sounds.
  bool isPlaying() const;

  // The mixer player; none while the component holds none.
  PlayerId playerId() const { return player_; }

  static void DeclareFields(FieldList<AudioSource>& fields) {
    fields.stored<&AudioSource::clip_>("clip")
        .stored<&AudioSource::volume_>("volume")
        .stored<&AudioSource::loop_>("loop")
        .stored<&AudioSource::priority_>("priority")
        .stored<&AudioSource::playOnAwake_>("playOnAwake")
        .property<&AudioSource::volume, &AudioSource::setVolume>("volume")
        .property<&AudioSource::loop, &AudioSource::setLoop>("loop")
        .property<&AudioSource::priority, &AudioSource::setPriority>("priority")
        .property<&AudioSource::time, &AudioSource::setTime>("time");
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The mixer with this component's player, creating the player on first use; null when
  // the component is not in a world or the mixer has no player left.
  Mixer* mixer();
  const Mixer* mixer() const;
  void releasePlayer();
  // The mixer holding player_, while its world lives and the player is alive.
  Mixer* playerMixer() const;

  Ref<AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  int priority_ = 128;
  bool playOnAwake_ = true;
  PlayerId player_;
  // The world whose mixer holds player_, by id: an ended world's address may be reused.
  uint64_t worldId_ = 0;
  bool released_ = false;  // destroyed: never takes a player again
};

}  // namespace engine
