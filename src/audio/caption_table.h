#pragma once

// The captions of a resource by id, in one flat table: every id, line and start time lives in
// a few arrays the table owns, sorted by id once when the reading ends, and found by binary
// search. Reading a resource of thousands of captions then costs a handful of allocations
// rather than several per caption.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwood::Lorekit {

// One clip's caption: lines and their start times.
struct ClosedCaption {
  // Start of each line in seconds from the start of the clip; time[0] is always 0.
  std::vector<float> time;
  // The lines in display order; each is a text id or a literal line.
  std::vector<std::string> text;

  bool operator==(const ClosedCaption&) const = default;
};

// A caption as the table holds it: views into the table's arrays, valid while the table lives
// (a move keeps them valid, for the arrays stay where they are).
struct CaptionView {
  std::span<const float> time;
  std::span<const std::string_view> text;

  // A copy that owns its lines, for keeping beyond the table.
  ClosedCaption toOwned() const;
  bool operator==(const CaptionView& other) const;
  bool operator==(const ClosedCaption& owned) const;
};

class CaptionTable {
 public:
  struct Entry {
    std::string_view id;
    CaptionView caption;
  };
  using const_iterator = std::vector<Entry>::const_iterator;
  using iterator = const_iterator;
  using value_type = Entry;

  CaptionTable() = default;
  // The views point into this table's own arrays: a copy would share them, so there is none.
  CaptionTable(const CaptionTable&) = delete;
  CaptionTable& operator=(const CaptionTable&) = delete;
  CaptionTable(CaptionTable&&) noexcept = default;
  CaptionTable& operator=(CaptionTable&&) noexcept = default;

  // The caption with exactly this id, or null.
  const CaptionView* find(std::string_view id) const;
  bool contains(std::string_view id) const { return find(id) != nullptr; }
  // The caption with this id; std::out_of_range when there is none.
  const CaptionView& at(std::string_view id) const;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // In id order.
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // Same ids with the same times and lines.
  bool operator==(const CaptionTable& other) const;

 private:
  friend class CaptionTableBuilder;

  std::vector<char> characters_;
  std::vector<float> times_;
  std::vector<std::string_view> lines_;
  std::vector<Entry> entries_;
};

// Collects captions in reading order, then makes the table.
class CaptionTableBuilder {
 public:
  // Room for this many characters of ids and lines, so that they are not copied as they grow.
  void reserve(std::size_t characters) { characters_.reserve(characters); }
  // A caption begins with its id; its start times, then its lines, follow until the next begin.
  void begin(std::string_view id);
  void addTime(float seconds) { times_.push_back(seconds); }
  // Cuts text at every line feed and keeps the first `most` lines; returns how many it has.
  std::size_t addLines(std::string_view text, std::size_t most);
  // Drops the caption begun last, as if it had never begun.
  void abandon();
  std::size_t timeCount() const { return times_.size() - pending_.back().firstTime; }

  // Sorts by id; of captions with the same id the one begun first stays.
  CaptionTable finish() &&;

 private:
  struct Span {
    std::size_t offset;
    std::size_t size;
  };
  struct Pending {
    Span id;
    std::size_t firstTime;
    std::size_t firstLine;
  };
  Span store(std::string_view text);

  std::vector<char> characters_;
  std::vector<float> times_;
  std::vector<Span> lineSpans_;
  std::vector<Pending> pending_;
};

}  // namespace Brimwood::Lorekit
