/*
 * Forwards a component's sound settings and playback calls to one player of its world's mixer.
 * Each setter stores its value before passing it on, so a value set while there is no player is
 * applied when mixer() creates one. The non-const mixer() takes a player on demand, while the
 * const queries go through playerMixer() and never take one. The world and the player are looked
 * up again on each call, so if either has gone the call finds null and does nothing.
 */
#include "engine/sound/audio_source.h"

#include "engine/audio/mixer.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

ENGINE_DEFINE_CLASS(engine::AudioSource, "engine.AudioSource")

namespace engine {

AudioSource::~AudioSource() {
  // A world tears its objects down without OnDestroy, while its mixer still exists.
  releasePlayer();
}

Mixer* AudioSource::mixer() {
  // An id once taken is not replaced here: if its world has ended or the player is no longer
  // alive, the result is null rather than a second player.
  if (player_) return playerMixer();
  World* world = gameObject() ? gameObject()->world() : nullptr;
  if (world == nullptr || !isAlive() || released_) return nullptr;
  Mixer& mixer = world->mixer();
  const PlayerId id = mixer.createPlayer();
  if (!id) {
    log().warning("No audio player is left for the audio source on \"" + std::string(objectName()) +
                  "\"; it stays silent");
    return nullptr;
  }
  player_ = id;
  worldId_ = world->id();
  // A new player gets the five stored settings at once. For example, setVolume(0.5) without a
  // player stores 0.5, arrives here, and then sends 0.5 once more itself.
  mixer.setClip(id, clip_ ? clip_->data() : nullptr);
  mixer.setVolume(id, volume_);
  mixer.setLoop(id, loop_);
  mixer.setPriority(id, priority_);
  mixer.setPlayOnAwake(id, playOnAwake_);
  return &mixer;
}

Mixer* AudioSource::playerMixer() const {
  if (!player_) return nullptr;
  World* world = World::withId(worldId_);
  if (world == nullptr || !world->mixer().isAlive(player_)) return nullptr;
  return &world->mixer();
}

const Mixer* AudioSource::mixer() const {
  return playerMixer();
}

void AudioSource::releasePlayer() {
  if (Mixer* m = playerMixer()) m->releasePlayer(player_);
  // Clearing the id makes a second call harmless, as when the destructor runs after OnDestroy.
  player_ = {};
}

void AudioSource::setClip(AudioClip* clip) {
  clip_ = clip;
  if (Mixer* m = mixer()) m->setClip(player_, clip ? clip->data() : nullptr);
}

void AudioSource::setVolume(float volume) {
  volume_ = volume;
  if (Mixer* m = mixer()) m->setVolume(player_, volume);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (Mixer* m = mixer()) m->setLoop(player_, loop);
}

void AudioSource::setPriority(int priority) {
  priority_ = priority;
  if (Mixer* m = mixer()) m->setPriority(player_, priority);
}

void AudioSource::setPlayOnAwake(bool playOnAwake) {
  playOnAwake_ = playOnAwake;
  if (Mixer* m = mixer()) m->setPlayOnAwake(player_, playOnAwake);
}

float AudioSource::time() const {
  const Mixer* m = mixer();
  return m ? static_cast<float>(m->position(player_)) : 0.0f;
}

void AudioSource::setTime(float seconds) {
  if (Mixer* m = mixer()) m->setPosition(player_, seconds);
}

void AudioSource::Play() {
  if (Mixer* m = mixer()) m->play(player_);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (clip == nullptr) {
    log().warning("PlayOneShot on \"" + std::string(objectName()) + "\" was given no clip");
    return;
  }
  Mixer* m = mixer();
  if (m == nullptr) return;
  if (!m->playOneShot(player_, clip->data(), volumeScale))
    log().warning("The clip \"" + clip->name() + "\" could not be played once on \"" +
                  std::string(objectName()) + "\" (no voice left, or nothing to play)");
}

void AudioSource::Stop() {
  if (Mixer* m = mixer()) m->stop(player_);
}

bool AudioSource::isPlaying() const {
  const Mixer* m = mixer();
  return m != nullptr && m->isPlaying(player_);
}

void AudioSource::Awake() {
  mixer();
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  releasePlayer();
  // Clearing player_ is not enough, since a later setter would take a new player through mixer().
  released_ = true;
}

}  // namespace engine
