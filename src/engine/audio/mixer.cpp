/*
 * Turns players and a shared pool of extra voices into one stereo buffer on demand. Control calls
 * only change stored state; render() then ranks the players, works out a target gain for each
 * voice and has mixVoice() add its samples to the output. Starting a sound marks its gain fresh,
 * while stopping one passes its clip, cursor and gain to a pooled voice that ramps down by itself.
 * A player's oneShotCount has to match the OneShot voices that name it as owner, so each change of
 * a voice's kind to or from OneShot adjusts the count too.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/mix_kernels.h"

namespace engine {
namespace {

float audibleGain(float volume) {
  // NaN has to be caught here: it compares unequal even to itself, so applyTarget() would see a
  // new target at every render and spread NaN into the gain.
  return std::isfinite(volume) && volume > 0.0f ? volume : 0.0f;
}

// clip() returns a reference, so a dead id needs an empty pointer that outlives the call.
const std::shared_ptr<const AudioClipData> kNoClip;

bool isPlayable(const std::shared_ptr<const AudioClipData>& clip) {
  return clip != nullptr && clip->frameCount() > 0 && clip->sampleRate > 0 &&
         (clip->channels == 1 || clip->channels == 2);
}

}  // namespace

Mixer::Mixer(MixerSettings settings) : settings_(settings) {
  if (settings_.outputRate <= 0) throw std::invalid_argument("Mixer: output rate must be > 0");
  if (settings_.playerCapacity == 0) throw std::invalid_argument("Mixer: no player capacity");
  players_.resize(settings_.playerCapacity);
  pool_.resize(settings_.oneShotCapacity);
  // Sized once for the case where every player sounds, so ranking inside render() never has to
  // allocate.
  ranking_.resize(settings_.playerCapacity);
  freePlayers_.reserve(settings_.playerCapacity);
  // Handed out from the back: lowest slots first.
  for (std::size_t i = settings_.playerCapacity; i-- > 0;) {
    freePlayers_.push_back(static_cast<std::uint32_t>(i));
  }
}

Mixer::Player* Mixer::find(PlayerId id) {
  if (id.isNone() || id.index >= players_.size()) return nullptr;
  Player& player = players_[id.index];
  return player.alive && player.generation == id.generation ? &player : nullptr;
}

const Mixer::Player* Mixer::find(PlayerId id) const {
  return const_cast<Mixer*>(this)->find(id);
}

PlayerId Mixer::createPlayer() {
  if (freePlayers_.empty()) return {};
  const std::uint32_t index = freePlayers_.back();
  freePlayers_.pop_back();
  Player& player = players_[index];
  // The generation survives the reset; a slot that went back to 1 would make old ids for it valid
  // again.
  const std::uint32_t generation = player.generation;
  player = Player{};
  player.generation = generation;
  player.alive = true;
  return {index, generation};
}

void Mixer::releasePlayer(PlayerId id) {
  Player* player = find(id);
  if (player == nullptr) return;
  // Has to run while the player is still alive, since stop() looks the id up again. It also leaves
  // no OneShot voice naming this slot as owner, so the slot's next player starts with an honest
  // count.
  stop(id);
  player->clip.reset();
  player->alive = false;
  // Old ids stop matching from here on. Zero is skipped on wrap-around, so a live player never
  // carries generation 0.
  if (++player->generation == 0) player->generation = 1;
  freePlayers_.push_back(id.index);
}

bool Mixer::isAlive(PlayerId id) const {
  return find(id) != nullptr;
}

// Idle voices come first. Only a fade-out may be taken over, never a sounding one-shot, so no
// player's oneShotCount needs correcting for a taken voice.
Mixer::PooledVoice* Mixer::takePooledVoice(bool mayStealFadeOut) {
  for (PooledVoice& voice : pool_) {
    if (voice.kind == PooledKind::Idle) return &voice;
  }
  if (mayStealFadeOut) {
    for (PooledVoice& voice : pool_) {
      if (voice.kind == PooledKind::FadeOut) return &voice;
    }
  }
  return nullptr;
}

// Hands a sounding voice's state to a pooled voice that ramps it down to silence, so a stop
// does not click. Without a ramp, or with no free voice, the sound is simply cut.
void Mixer::fadeOut(const std::shared_ptr<const AudioClipData>& clip, const Cursor& cursor,
                    const Gain& gain, bool loop) {
  // A fresh gain has not produced a frame yet, and a settled gain of 0 is already silent, so
  // neither leaves a click to smooth.
  if (settings_.rampFrames == 0 || gain.fresh || (gain.current == 0.0f && gain.rampLeft == 0)) {
    return;
  }
  PooledVoice* voice = takePooledVoice(false);
  if (voice == nullptr) return;
  voice->kind = PooledKind::FadeOut;
  voice->clip = clip;
  voice->cursor = cursor;
  voice->loop = loop;
  voice->gain = gain;
  voice->gain.target = 0.0f;
  voice->gain.rampLeft = settings_.rampFrames;
  // Starts from the gain reached so far, even in the middle of a ramp. From 0.5 over 96 frames,
  // each frame lowers the gain by 0.5 / 96.
  voice->gain.step = -gain.current / static_cast<float>(settings_.rampFrames);
}

void Mixer::stopMainVoice(Player& player) {
  // The cursor and gain are copied into the pooled voice before the lines below reset them.
  if (player.playing) fadeOut(player.clip, player.cursor, player.gain, player.loop);
  player.playing = false;
  player.cursor = {};
  player.gain = {};
}

void Mixer::setClip(PlayerId id, std::shared_ptr<const AudioClipData> clip) {
  Player* player = find(id);
  if (player == nullptr) return;
  stopMainVoice(*player);
  player->clip = std::move(clip);
}

const std::shared_ptr<const AudioClipData>& Mixer::clip(PlayerId id) const {
  const Player* player = find(id);
  return player != nullptr ? player->clip : kNoClip;
}

void Mixer::setVolume(PlayerId id, float volume) {
  if (Player* player = find(id)) player->volume = volume;
}

float Mixer::volume(PlayerId id) const {
  const Player* player = find(id);
  return player != nullptr ? player->volume : 0.0f;
}

void Mixer::setLoop(PlayerId id, bool loop) {
  if (Player* player = find(id)) player->loop = loop;
}

bool Mixer::loop(PlayerId id) const {
  const Player* player = find(id);
  return player != nullptr && player->loop;
}

void Mixer::setPosition(PlayerId id, double seconds) {
  Player* player = find(id);
  if (player == nullptr || player->clip == nullptr) return;
  const AudioClipData& clip = *player->clip;
  const double frames = std::isfinite(seconds) ? std::round(seconds * clip.sampleRate) : 0.0;
  const double last = static_cast<double>(clip.frameCount());
  // Clamped while still a double, because converting a negative or too large value to an unsigned
  // integer is undefined. At 44100 Hz, 1.5 seconds gives frame 66150.
  player->cursor.frame = static_cast<std::uint64_t>(std::clamp(frames, 0.0, last));
  player->cursor.frac = 0;
}

double Mixer::position(PlayerId id) const {
  const Player* player = find(id);
  if (player == nullptr || !isPlayable(player->clip)) return 0.0;
  return player->cursor.seconds(SourceStep::between(player->clip->sampleRate, outputRate()));
}

void Mixer::setPriority(PlayerId id, int priority) {
  if (Player* player = find(id)) player->priority = priority;
}

int Mixer::priority(PlayerId id) const {
  const Player* player = find(id);
  return player != nullptr ? player->priority : kDefaultPriority;
}

void Mixer::setPlayOnAwake(PlayerId id, bool playOnAwake) {
  if (Player* player = find(id)) player->playOnAwake = playOnAwake;
}

bool Mixer::playOnAwake(PlayerId id) const {
  const Player* player = find(id);
  return player != nullptr && player->playOnAwake;
}

void Mixer::play(PlayerId id) {
  Player* player = find(id);
  if (player == nullptr || player->playing || !isPlayable(player->clip)) return;
  player->playing = true;
  player->gain = {};
  player->startOrder = ++startCounter_;
}

bool Mixer::playOneShot(PlayerId id, std::shared_ptr<const AudioClipData> clip, float volumeScale) {
  Player* player = find(id);
  if (player == nullptr || !isPlayable(clip)) return false;
  PooledVoice* voice = takePooledVoice(true);
  if (voice == nullptr) return false;
  voice->kind = PooledKind::OneShot;
  voice->owner = id.index;
  voice->volumeScale = volumeScale;
  voice->loop = false;
  voice->clip = std::move(clip);
  voice->cursor = {};
  voice->gain = {};
  ++player->oneShotCount;
  // A one-shot also renews the player's place among equal priorities, just as play() does.
  player->startOrder = ++startCounter_;
  return true;
}

void Mixer::stop(PlayerId id) {
  Player* player = find(id);
  if (player == nullptr) return;
  stopMainVoice(*player);
  if (player->oneShotCount == 0) return;
  for (PooledVoice& voice : pool_) {
    if (voice.kind != PooledKind::OneShot || voice.owner != id.index) continue;
    const bool audible = voice.gain.current != 0.0f || voice.gain.rampLeft != 0;
    if (settings_.rampFrames == 0 || voice.gain.fresh || !audible) {
      voice.kind = PooledKind::Idle;
      continue;
    }
    // The voice fades in place, so unlike the assigned clip it needs no free voice. It no longer
    // counts for its owner, which is why the count can drop to 0 at once.
    voice.kind = PooledKind::FadeOut;
    voice.gain.target = 0.0f;
    voice.gain.rampLeft = settings_.rampFrames;
    voice.gain.step = -voice.gain.current / static_cast<float>(settings_.rampFrames);
  }
  player->oneShotCount = 0;
}

bool Mixer::isPlaying(PlayerId id) const {
  const Player* player = find(id);
  return player != nullptr && (player->playing || player->oneShotCount > 0);
}

void Mixer::rankAudiblePlayers() {
  std::size_t sounding = 0;
  for (std::uint32_t i = 0; i < players_.size(); ++i) {
    Player& player = players_[i];
    player.audible = true;
    // Players are ranked, not voices: one with five one-shots takes a single place.
    if (player.alive && (player.playing || player.oneShotCount > 0)) ranking_[sounding++] = i;
  }
  const std::size_t limit = settings_.maxAudibleVoices;
  if (sounding <= limit) return;
  auto moreImportant = [this](std::uint32_t a, std::uint32_t b) {
    const Player& pa = players_[a];
    const Player& pb = players_[b];
    if (pa.priority != pb.priority) return pa.priority < pb.priority;
    return pa.startOrder > pb.startOrder;
  };
  const auto first = ranking_.begin();
  const auto last = first + static_cast<std::ptrdiff_t>(sounding);
  const auto cut = first + static_cast<std::ptrdiff_t>(limit);
  // Only the split matters, not the order within each side. With a limit of 2 and priorities 0,
  // 128 and 128, the first stays and the later started of the other two joins it. Start orders
  // differ between sounding players, so no tie remains.
  std::nth_element(first, cut, last, moreImportant);
  for (auto it = cut; it != last; ++it) players_[*it].audible = false;
}

void Mixer::applyTarget(Gain& gain, float target) const {
  if (gain.fresh) {
    gain = {target, target, 0.0f, 0, false};
    return;
  }
  // Called at every render, so an unchanged target must leave a running ramp alone. This also lets
  // a fade-out, whose target is already 0, keep the step it was given.
  if (target == gain.target) return;
  gain.target = target;
  if (settings_.rampFrames == 0) {
    gain.current = target;
    gain.rampLeft = 0;
    return;
  }
  gain.rampLeft = settings_.rampFrames;
  // A new target in mid-ramp starts a full-length ramp from the current gain, so the level does
  // not jump.
  gain.step = (target - gain.current) / static_cast<float>(settings_.rampFrames);
}

bool Mixer::mixVoice(const AudioClipData& clip, Cursor& cursor, Gain& gain, float target, bool loop,
                     float* out, std::size_t frames) const {
  applyTarget(gain, target);
  const SourceStep step = SourceStep::between(clip.sampleRate, settings_.outputRate);
  const std::uint64_t frameCount = clip.frameCount();
  std::size_t done = 0;
  while (done < frames) {
    std::size_t wanted = frames - done;
    std::size_t mixed;
    if (gain.rampLeft > 0) {
      // Splits the block where the ramp ends: with 96 ramp frames left and 256 wanted, 96 are
      // ramped and the next pass mixes 160 at steady gain.
      wanted = std::min<std::size_t>(wanted, gain.rampLeft);
      mixed = mixRamped(clip, cursor, step, loop, out + 2 * done, wanted, gain.current, gain.step);
      gain.rampLeft -= static_cast<std::uint32_t>(mixed);
      // Repeated float additions may miss the target slightly. Landing on it exactly matters most
      // for 0, which the silent branch and the stop checks compare for equality.
      if (gain.rampLeft == 0) gain.current = gain.target;
    } else if (gain.current == 0.0f) {
      // Silent voices only move their read position.
      cursor.advance(step, wanted);
      mixed = wanted;
    } else {
      mixed = mixSteady(clip, cursor, step, loop, out + 2 * done, wanted, gain.current);
    }
    done += mixed;
    if (mixed < wanted) break;
  }
  // The silent branch reports all frames as mixed even past the end, so the end is judged by the
  // cursor and not by the count.
  if (!loop) return cursor.frame < frameCount;
  if (frameCount == 0) return false;
  cursor.frame %= frameCount;  // so position() reads the wrapped place
  return true;
}

void Mixer::render(float* out, std::size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  rankAudiblePlayers();
  for (Player& player : players_) {
    if (!player.alive || !player.playing) continue;
    const float target = player.audible ? audibleGain(player.volume) : 0.0f;
    // The clip can be dereferenced because play() accepts only a playable one and setClip() stops
    // the voice before replacing it.
    if (!mixVoice(*player.clip, player.cursor, player.gain, target, player.loop, out, frames)) {
      player.playing = false;
      player.cursor = {};
      player.gain = {};
    }
  }
  for (PooledVoice& voice : pool_) {
    if (voice.kind == PooledKind::Idle) continue;
    float target = 0.0f;
    Player* owner = nullptr;
    if (voice.kind == PooledKind::OneShot) {
      // Only a OneShot voice may look up its owner; after a fade-out is detached, its slot may
      // belong to another player.
      owner = &players_[voice.owner];
      target = owner->audible ? audibleGain(owner->volume) * audibleGain(voice.volumeScale) : 0.0f;
    }
    const bool sounding =
        mixVoice(*voice.clip, voice.cursor, voice.gain, target, voice.loop, out, frames);
    const bool fadedOut = voice.kind == PooledKind::FadeOut && voice.gain.rampLeft == 0;
    if (!sounding || fadedOut) {
      voice.kind = PooledKind::Idle;
      // Keeps isPlaying() and the ranking right once a one-shot ends by itself. A fade-out has no
      // owner here and was never counted.
      if (owner != nullptr) --owner->oneShotCount;
    }
  }
}

}  // namespace engine
