#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip_data.h"
#include "engine/audio/player_id.h"
#include "engine/audio/source_cursor.h"

namespace engine {

struct MixerSettings {
  // Output frames per second; the mix is always interleaved stereo float.
  int outputRate = 48000;
  // Players that can exist at once; createPlayer() answers none beyond this.
  std::size_t playerCapacity = 64;
  // Voices shared by all one-shots and by the short fade-outs that stop() leaves behind.
  std::size_t oneShotCapacity = 64;
  // Players that may sound at once; see Mixer::setMaxAudibleVoices.
  std::size_t maxAudibleVoices = 32;
  // Length in output frames of the linear ramp that smooths volume changes and stops
  // (96 = 2 ms at 48 kHz). 0 makes every change take effect on the next frame exactly.
  std::uint32_t rampFrames = 96;
};

// Software mixer: a fixed pool of players, mixed on demand into stereo float frames.
//
// Players are addressed by generational PlayerId. Every operation on a dead id does nothing,
// and queries on one answer as for an empty player (no clip, volume 0, position 0, default
// priority, not playing). All pools are allocated by the constructor; render() allocates
// nothing and takes no lock. Single-threaded: call everything from one thread.
//
// Playback rules:
// - Each player has one assigned clip (play/stop/loop/position apply to it) and any number of
//   one-shots on top, drawn from a shared fixed pool. One-shots never loop, cannot be seeked,
//   and sound at (player volume x their volume scale), read live at every render, so changing
//   or muting the player's volume also changes its one-shots.
// - stop() ends the assigned clip AND every one-shot of the player, and rewinds to 0: a player
//   that was stopped is silent, so "stop, then play something new" never leaves an earlier
//   one-shot sounding underneath. (With a ramp, the cut is a ramp-down on detached voices.)
// - A non-looping clip that plays its last frame stops by itself and rewinds to 0; a looping
//   clip wraps sample-accurately (the frame after the last is frame 0).
// - Clips loaded by a world's resource store already come at the output rate (converted once
//   on loading). Clips at another rate are resampled live with linear interpolation; their
//   duration is kept exactly (the read position advances by exact rational steps, no drift).
//   Mono clips play at full gain on both output channels.
// - Volume is stored as given; render treats negative or non-finite gains as 0 and does not
//   limit gains above 1, nor clip the mixed output.
// - Volume changes, priority silencing and stop() ramp linearly over rampFrames. A start
//   (play / playOneShot) is not ramped: its first frame is at full gain.
// - Priority: 0 is the most important, 256 the least, 128 the default (values outside that
//   range are kept and compared as given). When more players sound than maxAudibleVoices,
//   the least important ones (ties: the one started longest ago) are rendered silent but keep
//   advancing, and come back when voices free up.
class Mixer {
 public:
  static constexpr int kHighestPriority = 0;
  static constexpr int kLowestPriority = 256;
  static constexpr int kDefaultPriority = 128;

  // Throws std::invalid_argument for a non-positive output rate or a zero player capacity.
  explicit Mixer(MixerSettings settings = {});
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;
  Mixer(Mixer&&) = default;
  Mixer& operator=(Mixer&&) = default;

  int outputRate() const { return settings_.outputRate; }

  // A fresh player: no clip, volume 1, no loop, position 0, default priority, playOnAwake
  // true. Answers none when all playerCapacity players are in use.
  PlayerId createPlayer();
  // Stops the player (as stop()) and kills its id; the slot may be handed out again.
  void releasePlayer(PlayerId id);
  bool isAlive(PlayerId id) const;

  // Assigning a clip stops the assigned clip (not the one-shots) and rewinds to 0.
  void setClip(PlayerId id, std::shared_ptr<const AudioClipData> clip);
  const std::shared_ptr<const AudioClipData>& clip(PlayerId id) const;

  void setVolume(PlayerId id, float volume);
  float volume(PlayerId id) const;

  void setLoop(PlayerId id, bool loop);
  bool loop(PlayerId id) const;

  // Position in the assigned clip, in seconds. Setting it (playing or not) makes the next
  // rendered frame of the clip its frame round(seconds * clip rate), clamped to [0, length];
  // at the length a non-looping clip ends on the next render and a looping one wraps to 0.
  // Without a clip the position is 0 and setting it does nothing.
  void setPosition(PlayerId id, double seconds);
  double position(PlayerId id) const;

  void setPriority(PlayerId id, int priority);
  int priority(PlayerId id) const;

  // Stored only: the component that owns the player decides whether to play on creation.
  void setPlayOnAwake(PlayerId id, bool playOnAwake);
  bool playOnAwake(PlayerId id) const;

  // Plays the assigned clip from the current position (0 after a stop or a natural end).
  // Already playing: carries on unchanged. Nothing happens without a playable clip (one with
  // frames, a rate above 0 and one or two channels).
  void play(PlayerId id);
  // Starts the clip once, over whatever the player sounds, leaving the assigned clip as it is.
  // False (and nothing plays) for a dead id, a clip that is not playable (see play()), or a
  // full voice pool; a full pool first takes over a voice that is only fading out.
  bool playOneShot(PlayerId id, std::shared_ptr<const AudioClipData> clip,
                   float volumeScale = 1.0f);
  // Ends the assigned clip and all one-shots of the player; the position goes back to 0.
  void stop(PlayerId id);
  // True while the assigned clip plays or any one-shot of the player sounds.
  bool isPlaying(PlayerId id) const;

  void setMaxAudibleVoices(std::size_t count) { settings_.maxAudibleVoices = count; }
  std::size_t maxAudibleVoices() const { return settings_.maxAudibleVoices; }

  // Mixes `frames` stereo frames (2 * frames floats, overwritten) and advances every player.
  void render(float* out, std::size_t frames);

 private:
  using Cursor = SourceCursor;
  struct Gain {
    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    std::uint32_t rampLeft = 0;
    bool fresh = true;  // not yet rendered: the first render starts at the target directly
  };
  struct Player {
    std::uint32_t generation = 1;
    bool alive = false;
    std::shared_ptr<const AudioClipData> clip;
    float volume = 1.0f;
    bool loop = false;
    int priority = kDefaultPriority;
    bool playOnAwake = true;
    bool playing = false;
    Cursor cursor;
    Gain gain;
    std::uint32_t oneShotCount = 0;
    std::uint64_t startOrder = 0;
    bool audible = true;
  };
  enum class PooledKind : std::uint8_t { Idle, OneShot, FadeOut };
  // A one-shot, or a fade-out left by stop(). Idle voices may still hold their last clip;
  // it is released when the voice is reused, never inside render().
  struct PooledVoice {
    PooledKind kind = PooledKind::Idle;
    std::uint32_t owner = 0;
    float volumeScale = 1.0f;
    bool loop = false;
    std::shared_ptr<const AudioClipData> clip;
    Cursor cursor;
    Gain gain;
  };

  Player* find(PlayerId id);
  const Player* find(PlayerId id) const;
  PooledVoice* takePooledVoice(bool mayStealFadeOut);
  void fadeOut(const std::shared_ptr<const AudioClipData>& clip, const Cursor& cursor,
               const Gain& gain, bool loop);
  void stopMainVoice(Player& player);
  void rankAudiblePlayers();
  void applyTarget(Gain& gain, float target) const;
  // Mixes one voice into out; false once a non-looping clip has played its last frame.
  bool mixVoice(const AudioClipData& clip, Cursor& cursor, Gain& gain, float target, bool loop,
                float* out, std::size_t frames) const;

  MixerSettings settings_;
  std::vector<Player> players_;
  std::vector<std::uint32_t> freePlayers_;
  std::vector<PooledVoice> pool_;
  std::vector<std::uint32_t> ranking_;
  std::uint64_t startCounter_ = 0;
};

}  // namespace engine
