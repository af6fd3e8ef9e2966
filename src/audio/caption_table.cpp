/*
 * Turns captions gathered in reading order into a table sorted by id, and answers lookups in it by
 * binary search. While captions are gathered the arrays may still move as they grow, so the
 * builder keeps positions as offsets; finish moves the arrays into the table and only then makes
 * views of them. finish sorts and find searches with the same idBefore, and the two must stay in
 * step, or ids that are present would be missed.
 */
#include "audio/caption_table.h"

// Iterator algorithms, not std::ranges ones: the web build's libc++ lacks most of those.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace Brimwood::Lorekit {
namespace {

// The order of std::string's operator<, bytes compared unsigned, written out: ids are short
// and share long prefixes, where a call to memcmp for each comparison costs more than reading
// eight bytes at a time here.
bool idBefore(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 8 <= common; i += 8) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x == y) continue;
    if constexpr (std::endian::native == std::endian::little) {
      // A little-endian load puts the first character in the lowest byte; reversing the bytes
      // makes it count most. With two bytes for short, "ab" and "ba" would load as 0x6261 and
      // 0x6162 and compare the wrong way round.
      x = __builtin_bswap64(x);
      y = __builtin_bswap64(y);
    }
    return x < y;
  }
  for (; i < common; ++i) {
    // Plain char may be signed: without the casts a UTF-8 byte such as 0xC3 would be negative and
    // sort before "a".
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  // One id is a prefix of the other here, so the shorter comes first; equal ids give false, as the
  // sort and the search require.
  return a.size() < b.size();
}

}  // namespace

ClosedCaption CaptionView::toOwned() const {
  ClosedCaption owned;
  owned.time.assign(time.begin(), time.end());
  owned.text.assign(text.begin(), text.end());
  return owned;
}

bool CaptionView::operator==(const CaptionView& other) const {
  return std::equal(time.begin(), time.end(), other.time.begin(), other.time.end()) &&
         std::equal(text.begin(), text.end(), other.text.begin(), other.text.end());
}

bool CaptionView::operator==(const ClosedCaption& owned) const {
  return std::equal(time.begin(), time.end(), owned.time.begin(), owned.time.end()) &&
         std::equal(text.begin(), text.end(), owned.text.begin(), owned.text.end());
}

const CaptionView* CaptionTable::find(std::string_view id) const {
  const auto at =
      std::lower_bound(entries_.begin(), entries_.end(), id,
                       [](const Entry& e, std::string_view key) { return idBefore(e.id, key); });
  // lower_bound stops at the first id not before the key, which may be a later id or the end, so
  // equality is checked as well.
  return at != entries_.end() && at->id == id ? &at->caption : nullptr;
}

const CaptionView& CaptionTable::at(std::string_view id) const {
  const CaptionView* found = find(id);
  if (found == nullptr) throw std::out_of_range("no caption \"" + std::string(id) + "\"");
  return *found;
}

bool CaptionTable::operator==(const CaptionTable& other) const {
  return std::equal(
      entries_.begin(), entries_.end(), other.entries_.begin(), other.entries_.end(),
      [](const Entry& a, const Entry& b) { return a.id == b.id && a.caption == b.caption; });
}

CaptionTableBuilder::Span CaptionTableBuilder::store(std::string_view text) {
  const Span span{characters_.size(), text.size()};
  characters_.insert(characters_.end(), text.begin(), text.end());
  return span;
}

void CaptionTableBuilder::begin(std::string_view id) {
  // Only the starts are noted. A caption's times and lines run up to the starts of the next one,
  // so they must be added before the next begin.
  pending_.push_back({store(id), times_.size(), lineSpans_.size()});
}

std::size_t CaptionTableBuilder::addLines(std::string_view text, std::size_t most) {
  // One copy of the text, cut where it lies, then trimmed to the lines kept.
  const std::size_t base = store(text).offset;
  std::size_t lines = 0;
  std::size_t keptEnd = 0;
  // With most = 2, the text "a", line feed, line feed, "b" gives the spans (0, 1) and (2, 0),
  // keptEnd 2 and the result 3. Empty text counts as one empty line.
  for (std::size_t start = 0;; ++lines) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (lines < most) {
      lineSpans_.push_back({base + start, end - start});
      keptEnd = end;
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  characters_.resize(base + keptEnd);
  return lines + 1;
}

void CaptionTableBuilder::abandon() {
  // Needs a caption begun and not yet abandoned. Its id was stored before its lines, so cutting at
  // the id's offset drops both; the pop comes last because it ends the life of what this reference
  // names.
  const Pending& last = pending_.back();
  characters_.resize(last.id.offset);
  times_.resize(last.firstTime);
  lineSpans_.resize(last.firstLine);
  pending_.pop_back();
}

CaptionTable CaptionTableBuilder::finish() && {
  CaptionTable table;
  table.characters_ = std::move(characters_);
  table.times_ = std::move(times_);
  const char* const characters = table.characters_.data();
  const auto view = [characters](Span span) {
    return std::string_view(characters + span.offset, span.size);
  };
  // The lines must all be in place before entry takes spans of them: a later push_back could move
  // the array and leave those spans dangling.
  table.lines_.reserve(lineSpans_.size());
  for (const Span span : lineSpans_) table.lines_.push_back(view(span));

  const auto entry = [&](std::size_t i) -> CaptionTable::Entry {
    const Pending& caption = pending_[i];
    const bool last = i + 1 == pending_.size();
    // If two captions start at times 0 and 3 and there are 5 times in all, the first gets times 0
    // to 2 and the last gets 3 and 4.
    const std::size_t endTime = last ? table.times_.size() : pending_[i + 1].firstTime;
    const std::size_t endLine = last ? table.lines_.size() : pending_[i + 1].firstLine;
    return {view(caption.id),
            {std::span<const float>(table.times_)
                 .subspan(caption.firstTime, endTime - caption.firstTime),
             std::span<const std::string_view>(table.lines_)
                 .subspan(caption.firstLine, endLine - caption.firstLine)}};
  };

  // Captions in id order, and of one id in reading order, so that the first one read stays.
  struct Keyed {
    std::string_view id;
    std::size_t index;
  };
  std::vector<Keyed> order(pending_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = {view(pending_[i].id), i};
  // Resources are often written in id order; then there is nothing to sort.
  const auto byId = [](const Keyed& a, const Keyed& b) { return idBefore(a.id, b.id); };
  if (!std::is_sorted(order.begin(), order.end(), byId))
    std::stable_sort(order.begin(), order.end(), byId);
  table.entries_.reserve(order.size());
  for (const Keyed& caption : order) {
    if (!table.entries_.empty() && table.entries_.back().id == caption.id) continue;
    table.entries_.push_back(entry(caption.index));
  }
  return table;
}

}  // namespace Brimwood::Lorekit
