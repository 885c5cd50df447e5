/*
 * Walks a TrueType file held in memory the way the rasteriser would for the code points kFirst to
 * kLast, and gives back either their kerning table or the reason the font is refused.
 * CheckFontFile hands the data to a Checker, whose Run reads the table directory, then the sizes
 * and formats other steps depend on, then each code point's glyph, metrics, box and outline, and
 * last the kerning of every pair. File bytes are read through Bytes, which checks the position
 * first, so a bad offset ends in a thrown FontFault instead of a stray read. Outlines already
 * looked at are remembered and kerning steps are counted, which keeps the work on a contrived file
 * bounded.
 */
#include "engine/ui/FontFileCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace snake::engine {
namespace {

// Thrown from any depth of the check and caught in CheckFontFile, so the readers in between need
// no error returns. The text is worded to follow a mention of the font, as in "it has no Unicode
// character map".
struct FontFault {
  std::string why;
};

// Pads to four digits, so 65 becomes U+0041. Sixteen characters hold even eight hex digits with
// the prefix and the terminator.
std::string Hex(std::uint32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", cp);
  return text;
}

// A stretch of the file (the whole of it, or one table) that every read is checked against.
// Positions are 64-bit, so no sum of the file's offsets wraps round.
class Bytes {
 public:
  // Borrows the bytes, so they must outlive this object and any stretch cut from it. The name is
  // used only in the fault message.
  Bytes(const unsigned char* data, std::uint64_t size, std::string name)
      : data_(data), size_(size), name_(std::move(name)) {}

  std::uint64_t size() const { return size_; }
  std::uint8_t U8(std::uint64_t at) const {
    Need(at, 1);
    return data_[at];
  }
  // Font files store the high byte first: 0x01 0x02 reads as 258, whatever the byte order of the
  // machine.
  std::uint16_t U16(std::uint64_t at) const {
    Need(at, 2);
    return static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1]);
  }
  std::int16_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  std::uint32_t U32(std::uint64_t at) const {
    Need(at, 4);
    return static_cast<std::uint32_t>(data_[at]) << 24 | static_cast<std::uint32_t>(data_[at + 1]) << 16 |
           static_cast<std::uint32_t>(data_[at + 2]) << 8 | static_cast<std::uint32_t>(data_[at + 3]);
  }
  // The bytes from `at` on, as far as this stretch goes.
  Bytes From(std::uint64_t at, const std::string& name) const {
    // A position equal to the size passes and gives an empty stretch, on which any later read of a
    // byte throws.
    Need(at, 0);
    return Bytes(data_ + at, size_ - at, name);
  }
  // Positions in the new stretch count from its own start, and a read past its end throws even
  // where the file itself goes on.
  Bytes Part(std::uint64_t at, std::uint64_t length, const std::string& name) const {
    Need(at, length);
    return Bytes(data_ + at, length, name);
  }
  // Called for every byte read: the check stays inline and the message is made out of line.
  void Need(std::uint64_t at, std::uint64_t length) const {
    // The order matters: once `at` is known to be within the size, the subtraction cannot wrap.
    // With size 10, at 8 and length 4, only 2 bytes are left and the fault is thrown.
    if (at > size_ || length > size_ - at) [[unlikely]]
      ReadsPastItsEnd(at, length);
  }

 private:
  [[noreturn, gnu::noinline, gnu::cold]] void ReadsPastItsEnd(std::uint64_t at, std::uint64_t length) const {
    throw FontFault{name_ + " reads past its end (" + std::to_string(length) + " bytes at " + std::to_string(at) +
                    " of " + std::to_string(size_) + ")"};
  }

  const unsigned char* data_;
  std::uint64_t size_;
  std::string name_;
};

// Goes from the high byte down, so the text reads as the tag stands in the file. Bytes outside
// printable ASCII become '?', which keeps the message readable when the directory holds rubbish.
std::string TagText(std::uint32_t tag) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((tag >> shift) & 0xFF);
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return text;
}

// Takes exactly four characters and their terminator, and packs them high byte first to match what
// U32 reads: "true" gives 0x74727565.
constexpr std::uint32_t Tag(const char (&t)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(t[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[3]));
}

// Holds the state of one check. The methods below Run rely on fields it fills in order, so a
// Checker is made for one file and run once.
class Checker {
 public:
  explicit Checker(std::span<const unsigned char> data) : file_(data.data(), data.size(), "the file") {}

  // Throws at the first fault. The order of steps is fixed by what they need: the index format and
  // glyph count give the size `loca` must have, and outlines and metrics need the tables kept
  // here. `out` is written only by the last step.
  void Run(FontFileCheck& out) {
    ReadDirectory();
    const Bytes head = Table("head", 54);
    const std::uint16_t unitsPerEm = head.U16(18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) {
      throw FontFault{"its em is " + std::to_string(unitsPerEm) + " units, outside 16 to 16384"};
    }
    const std::int16_t locFormat = head.S16(50);
    if (locFormat != 0 && locFormat != 1)
      throw FontFault{"its glyph index format is " + std::to_string(locFormat) + ", not 0 or 1"};
    longLoca_ = locFormat == 1;
    const Bytes hhea = Table("hhea", 36);
    // Zero must be refused here, because CheckMetrics takes one off this count to find the last
    // full entry.
    longMetrics_ = hhea.U16(34);
    if (longMetrics_ == 0) throw FontFault{"hhea gives no horizontal metrics"};
    numGlyphs_ = Table("maxp", 6).U16(4);
    if (numGlyphs_ == 0) throw FontFault{"maxp gives no glyphs"};
    // No least size is asked for, since how much of it is needed depends on the glyphs met;
    // CheckMetrics asks for each one's entry.
    hmtx_.emplace(Table("hmtx", 0));
    // There is one entry more than there are glyphs, as a glyph ends where the next begins. With
    // 100 glyphs the table needs 202 bytes in the short format and 404 in the long one.
    loca_.emplace(Table("loca", (static_cast<std::uint64_t>(numGlyphs_) + 1) * (longLoca_ ? 4 : 2)));
    glyf_.emplace(Table("glyf", 0));

    const Bytes map = CharacterMap();
    std::array<int, FontFileCheck::kCount> glyphs{};
    for (std::uint32_t cp = FontFileCheck::kFirst; cp <= FontFileCheck::kLast; ++cp) {
      const long long glyph = GlyphIndex(map, cp);
      // Glyph 0, which a code point missing from the map gets, passes and is checked like the
      // others. A negative value can come from the grouped map formats, whose sum is taken as a
      // signed int.
      if (glyph < 0 || glyph >= numGlyphs_) {
        throw FontFault{"its character map gives " + Hex(cp) + " the glyph " + std::to_string(glyph) + " of " +
                        std::to_string(numGlyphs_)};
      }
      const int g = static_cast<int>(glyph);
      glyphs[cp - FontFileCheck::kFirst] = g;
      CheckMetrics(g);
      CheckBox(g);
      Outline(g, 0);
    }
    // Runs after the loop because it pairs every glyph with every other, by the indices gathered
    // there.
    Kerning(glyphs, out);
  }

 private:
  struct Record {
    std::uint32_t offset;
    std::uint32_t length;
  };
  // What a glyph that holds this one as a part needs to know of it. Points of nested parts are
  // counted in, and the box is computed from the points, not taken from the glyph's header.
  struct Outlined {
    long long points = 0;
    int depth = 0;  // composites below it
    // The box of its points as the rasteriser holds them (16-bit), when it has any.
    bool any = false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  };

  void ReadDirectory() {
    if (file_.size() < 12) throw FontFault{"it is " + std::to_string(file_.size()) + " bytes, too short for a font"};
    const std::uint32_t version = file_.U32(0);
    if (version == Tag("OTTO")) throw FontFault{"it has PostScript outlines; only TrueType outlines are read"};
    if (version == Tag("ttcf")) throw FontFault{"it is a font collection; one font a file is read"};
    if (version != 0x00010000u && version != Tag("true")) throw FontFault{"it is not a TrueType font"};
    const std::uint16_t count = file_.U16(4);
    // The header takes 12 bytes and each record 16, so 10 tables need 172 bytes. Checking this
    // once gives a clearer message than a failed read in the loop would.
    if (12 + 16ull * count > file_.size()) {
      throw FontFault{"its table directory (" + std::to_string(count) + " tables) runs past the end of the file"};
    }
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint64_t at = 12 + 16ull * i;
      const std::uint32_t tag = file_.U32(at);
      const Record record{file_.U32(at + 8), file_.U32(at + 12)};
      // The rasteriser takes a table at offset 0 for a missing one.
      if (record.offset == 0) continue;
      // Widened before adding: two 32-bit values near their maximum would otherwise wrap to a
      // small sum and pass.
      if (static_cast<std::uint64_t>(record.offset) + record.length > file_.size()) {
        throw FontFault{"its table '" + TagText(tag) + "' (" + std::to_string(record.length) + " bytes at " +
                        std::to_string(record.offset) + ") lies outside the file of " + std::to_string(file_.size()) +
                        " bytes"};
      }
      tables_.emplace(tag, record);  // the first of a tag is the one read
    }
  }

  std::optional<Bytes> Optional(const char (&tag)[5]) const {
    const auto it = tables_.find(Tag(tag));
    if (it == tables_.end()) return std::nullopt;
    return file_.Part(it->second.offset, it->second.length, tag);
  }

  // For tables the font cannot do without: a missing or short one throws. A longer one is
  // accepted, and callers may read the first `atLeast` bytes without a fault.
  Bytes Table(const char (&tag)[5], std::uint64_t atLeast) const {
    const std::optional<Bytes> table = Optional(tag);
    if (!table) throw FontFault{std::string("it has no '") + tag + "' table"};
    if (table->size() < atLeast) {
      throw FontFault{std::string("its '") + tag + "' table is " + std::to_string(table->size()) +
                      " bytes, less than " + std::to_string(atLeast)};
    }
    return *table;
  }

  // The subtable the rasteriser picks: the last Unicode one of the list.
  Bytes CharacterMap() const {
    const Bytes cmap = Table("cmap", 4);
    const std::uint16_t count = cmap.U16(2);
    std::optional<std::uint32_t> chosen;
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint64_t at = 4 + 8ull * i;
      const std::uint16_t platform = cmap.U16(at);
      const std::uint16_t encoding = cmap.U16(at + 2);
      if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) chosen = cmap.U32(at + 4);
    }
    if (!chosen) throw FontFault{"it has no Unicode character map"};
    // The subtable's offset counts from the start of `cmap`. Its own length field is not used as a
    // bound, so the stretch runs to the end of the table.
    const Bytes map = cmap.From(*chosen, "cmap");
    const std::uint16_t format = map.U16(0);
    // GlyphIndex relies on this list: whatever is not 0, 4 or 6 there is read as 12 or 13.
    if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13) {
      throw FontFault{"its character map is of format " + std::to_string(format) + ", which is not read"};
    }
    return map;
  }

  // The glyph of a code point, read as the rasteriser reads it.
  long long GlyphIndex(const Bytes& map, std::uint32_t cp) const {
    // A code point the map does not cover gives 0. The result is not checked against the glyph
    // count here; Run does that.
    const std::uint16_t format = map.U16(0);
    if (format == 0) {
      const std::int32_t bytes = map.U16(2);
      // One byte per code point follows a 6-byte header. A length of 262 covers 0 to 255, and code
      // point 65 is read at byte 71.
      if (static_cast<std::int32_t>(cp) < bytes - 6) return map.U8(6 + cp);
      return 0;
    }
    if (format == 6) {
      const std::uint32_t first = map.U16(6);
      const std::uint32_t count = map.U16(8);
      // A plain array from `first` on: with first 32, code point 65 is entry 33, read at byte 76.
      if (cp >= first && cp < first + count) return map.U16(10 + 2ull * (cp - first));
      return 0;
    }
    if (format == 4) {
      // The header holds this count and the two search values below doubled, as byte sizes, hence
      // the halving.
      const std::uint32_t segments = map.U16(6) >> 1;
      std::uint32_t searchRange = map.U16(8) >> 1;
      std::uint32_t entrySelector = map.U16(10);
      const std::uint32_t rangeShift = map.U16(12) >> 1;
      const std::uint64_t endCount = 14;
      std::uint64_t search = endCount;
      // Follows the header's own search values, even if they disagree with the segment count, so
      // as to land on the segment the rasteriser would. Starting one slot early makes each probe
      // hit the last slot of a half: with eight segments it reads the end code at index 3, then 1
      // or 5. The probes are checked reads, and entrySelector only counts down, so the loop ends.
      if (cp >= map.U16(search + rangeShift * 2ull)) search += rangeShift * 2ull;
      search -= 2;
      while (entrySelector) {
        searchRange >>= 1;
        const std::uint16_t end = map.U16(search + searchRange * 2ull);
        if (cp > end) search += searchRange * 2ull;
        --entrySelector;
      }
      search += 2;
      const auto item = static_cast<std::uint16_t>((search - endCount) >> 1);
      // Four arrays of `segments` 16-bit values follow one another, with 2 spare bytes after the
      // first. With three segments the end codes start at 14, the start codes at 22, the deltas at
      // 28 and the range offsets at 34.
      const std::uint16_t start = map.U16(14 + segments * 2ull + 2 + 2ull * item);
      const std::uint16_t last = map.U16(endCount + 2ull * item);
      if (cp < start || cp > last) return 0;
      const std::uint16_t offset = map.U16(14 + segments * 6ull + 2 + 2ull * item);
      // Without a range offset the glyph is the code point plus the delta, modulo 65536: 65 with a
      // delta of -36 gives glyph 29.
      if (offset == 0)
        return static_cast<std::uint16_t>(cp +
                                          static_cast<std::uint32_t>(map.S16(14 + segments * 4ull + 2 + 2ull * item)));
      // The range offset counts from the place where it is itself stored, so that position is
      // added back in.
      return map.U16(offset + (cp - start) * 2ull + 14 + segments * 6ull + 2 + 2ull * item);
    }
    // 12 or 13: groups of code points, searched by halves.
    const std::uint32_t groups = map.U32(12);
    std::int64_t low = 0;
    // A count above the signed 32-bit range turns negative, and the loop then does not run at all.
    std::int64_t high = static_cast<std::int32_t>(groups);
    while (low < high) {
      const std::int64_t mid = low + ((high - low) >> 1);
      const std::uint64_t at = 16 + static_cast<std::uint64_t>(mid) * 12;
      const std::uint32_t startChar = map.U32(at);
      const std::uint32_t endChar = map.U32(at + 4);
      if (cp < startChar) {
        high = mid;
      } else if (cp > endChar) {
        low = mid + 1;
      } else {
        // Format 12 counts up through the group while 13 gives all of it one glyph. For a group
        // starting at code point 32 with glyph 3, code point 65 gets 36 in format 12 and 3 in
        // format 13.
        const std::uint32_t startGlyph = map.U32(at + 8);
        // The rasteriser takes the sum as an int.
        return static_cast<std::int32_t>(format == 12 ? startGlyph + cp - startChar : startGlyph);
      }
    }
    return 0;
  }

  // Only asks that the entries exist. Full entries take 4 bytes; glyphs beyond them share the
  // advance of the last one and have 2 bytes of their own. With 3 full entries, glyph 5 needs the
  // bytes at 8 and at 16.
  void CheckMetrics(int glyph) const {
    if (glyph < longMetrics_) {
      hmtx_->Need(4ull * static_cast<unsigned>(glyph), 4);
    } else {
      hmtx_->Need(4ull * (longMetrics_ - 1u), 2);
      hmtx_->Need(4ull * longMetrics_ + 2ull * static_cast<unsigned>(glyph - longMetrics_), 2);
    }
  }

  // Where a glyph's outline lies in glyf; empty for one without any.
  std::optional<Bytes> GlyphData(int glyph) const {
    // Glyph numbers named by composites arrive here unchecked, so one past the count counts as an
    // empty glyph.
    if (glyph >= numGlyphs_) return std::nullopt;
    const auto g = static_cast<std::uint64_t>(glyph);
    // The short format stores half the offset, so an entry of 50 means byte 100.
    const std::uint64_t begin = longLoca_ ? loca_->U32(4 * g) : 2ull * loca_->U16(2 * g);
    const std::uint64_t end = longLoca_ ? loca_->U32(4 * g + 4) : 2ull * loca_->U16(2 * g + 2);
    if (begin == end) return std::nullopt;
    const std::string name = "glyph " + std::to_string(glyph);
    if (end < begin || end > glyf_->size()) {
      throw FontFault{name + " (bytes " + std::to_string(begin) + " to " + std::to_string(end) +
                      ") lies outside the glyph table of " + std::to_string(glyf_->size()) + " bytes"};
    }
    // Callers read the contour count and the four box values, which fill the first 10 bytes,
    // relying on this.
    if (end - begin < 10)
      throw FontFault{name + " is " + std::to_string(end - begin) + " bytes, too short for its header"};
    return glyf_->Part(begin, end - begin, name);
  }

  // The atlas sizes each glyph by its box.
  void CheckBox(int glyph) const {
    const std::optional<Bytes> data = GlyphData(glyph);
    if (!data) return;
    // A box of no width or height passes. Run asks this only of the glyphs the code points map to,
    // not of the parts inside composites.
    if (data->S16(2) > data->S16(6) || data->S16(4) > data->S16(8)) {
      throw FontFault{"glyph " + std::to_string(glyph) + " has a box turned inside out"};
    }
  }

  // Depth-first walk over a glyph and its parts, with `depth` composites above it. A glyph is in
  // one of three states in outlined_: absent, under way (nullopt) or done, so a shared part is
  // walked once.
  Outlined Outline(int glyph, int depth) {
    if (auto it = outlined_.find(glyph); it != outlined_.end()) {
      if (!it->second) throw FontFault{"glyph " + std::to_string(glyph) + " is made of itself"};
      // A remembered glyph may be met deeper than it was the first time, so its own nesting is
      // added again: two levels below it, met at depth 3, make 5.
      if (depth + it->second->depth > FontFileCheck::kMaxCompositeDepth) throw TooDeep(glyph);
      return *it->second;
    }
    const std::optional<Bytes> data = GlyphData(glyph);
    Outlined result;
    if (data) {
      const std::int16_t contours = data->S16(0);
      if (contours > 0) {
        result = SimpleGlyph(*data, contours);
      } else if (contours < 0) {
        if (depth >= FontFileCheck::kMaxCompositeDepth) throw TooDeep(glyph);
        outlined_.emplace(glyph, std::nullopt);  // under way: a part that leads back here is a loop
        result = CompositeGlyph(*data, glyph, depth);
      }
    }
    // Must assign, not emplace: a composite already has its nullopt mark here, which emplace would
    // leave in place, and the next use would be taken for a loop.
    outlined_[glyph] = result;
    return result;
  }

  static FontFault TooDeep(int glyph) {
    return FontFault{"glyph " + std::to_string(glyph) + " nests composite glyphs more than " +
                     std::to_string(FontFileCheck::kMaxCompositeDepth) + " deep"};
  }

  // Reads the parts of the outline in file order: contour ends, instructions, flags, x deltas, y
  // deltas. Where each begins is known only once the one before it has been walked.
  static Outlined SimpleGlyph(const Bytes& data, std::int16_t contours) {
    const auto count = static_cast<std::uint64_t>(contours);
    std::uint32_t previousEnd = 0;
    std::uint32_t lastStart = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint32_t end = data.U16(10 + 2 * i);
      // Strictly rising ends give every contour at least one point and make the last end the
      // highest point index. Ends of 3 and 7 mean 8 points, the last contour starting at 4.
      if (i > 0 && end <= previousEnd) throw FontFault{"a glyph's contours end out of order"};
      if (i + 1 == count) lastStart = i == 0 ? 0 : previousEnd + 1;
      previousEnd = end;
    }
    const std::uint32_t points = previousEnd + 1;
    const std::uint64_t instructions = data.U16(10 + 2 * count);
    std::uint64_t at = 10 + 2 * count + 2 + instructions;
    // The last end is a 16-bit value, so this holds at most 65,536 flags however large the file
    // claims to be.
    std::vector<std::uint8_t> flags(points);
    std::uint8_t flag = 0;
    std::uint8_t repeat = 0;
    for (std::uint32_t i = 0; i < points; ++i) {
      if (repeat == 0) {
        flag = data.U8(at++);
        // Bit 3 says a count follows of further points with the same flag: the bytes 0x09 0x03
        // describe four points.
        if (flag & 8) repeat = data.U8(at++);
      } else {
        --repeat;
      }
      flags[i] = flag;
    }
    Outlined result;
    result.points = points;
    result.any = true;
    // Each coordinate is the sum of the deltas so far, kept in 16 bits as the rasteriser keeps it.
    const auto coordinates = [&](std::uint8_t shortBit, std::uint8_t sameBit, double& low, double& high) {
      // Cannot overflow: at most 65,536 deltas of 16 bits each are added.
      std::int32_t sum = 0;
      low = 32767;
      high = -32768;
      for (const std::uint8_t f : flags) {
        // With the short bit the delta is one byte and the other bit gives its sign. Without it,
        // the other bit set means the coordinate is unchanged and takes no bytes; clear, a signed
        // 16-bit delta follows.
        if (f & shortBit) {
          const int delta = data.U8(at++);
          sum += (f & sameBit) ? delta : -delta;
        } else if (!(f & sameBit)) {
          sum += data.S16(at);
          at += 2;
        }
        const double value = static_cast<std::int16_t>(sum);
        low = std::min(low, value);
        high = std::max(high, value);
      }
    };
    // x must come before y: both calls advance the same `at`, and the y deltas begin where the x
    // deltas end.
    coordinates(2, 16, result.xMin, result.xMax);
    coordinates(4, 32, result.yMin, result.yMax);
    data.Need(0, at);
    // A contour that starts off the curve is closed through its next point: the last contour
    // needs one.
    if (lastStart + 1 == points && !(flags[lastStart] & 1)) throw FontFault{"a glyph ends on a lone control point"};
    return result;
  }

  // Matrix values are fixed point with 14 fraction bits: 16384 is 1.0 and -8192 is -0.5.
  static double Part(const std::uint64_t at, const Bytes& data) { return data.S16(at) / 16384.0; }

  // Reads the part records one after another and builds the glyph's box, point count and nesting
  // depth from what Outline finds for each part.
  Outlined CompositeGlyph(const Bytes& data, int glyph, int depth) {
    Outlined result;
    std::uint64_t at = 10;
    for (bool more = true; more;) {
      const std::uint16_t flags = data.U16(at);
      const std::uint16_t part = data.U16(at + 2);
      at += 4;
      if (!(flags & 2))
        throw FontFault{"glyph " + std::to_string(glyph) + " places a part by matching points, which is not read"};
      // The part's placement: a 2x2 matrix and an offset.
      double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
      // Bit 0 selects 16-bit offsets over signed bytes, and `at` has to move on by the matching
      // size or the matrix and later parts would be misread.
      if (flags & 1) {
        e = data.S16(at);
        f = data.S16(at + 2);
        at += 4;
      } else {
        e = static_cast<std::int8_t>(data.U8(at));
        f = static_cast<std::int8_t>(data.U8(at + 1));
        at += 2;
      }
      // At most one of the three scale forms is read, in this order of preference: one scale for
      // both axes, one for each, or the full matrix. With none the part keeps its size.
      if (flags & (1 << 3)) {
        a = d = Part(at, data);
        at += 2;
      } else if (flags & (1 << 6)) {
        a = Part(at, data);
        d = Part(at + 2, data);
        at += 4;
      } else if (flags & (1 << 7)) {
        a = Part(at, data);
        b = Part(at + 2, data);
        c = Part(at + 4, data);
        d = Part(at + 6, data);
        at += 8;
      }
      data.Need(0, at);
      const Outlined inner = Outline(part, depth + 1);
      // An empty part has no box; its zeros would wrongly stretch the glyph's box to the part's
      // offset.
      if (inner.any) Place(inner, a, b, c, d, e, f, glyph, result);
      // Counts a part again each time it is placed, though it is walked only once. Nested repeats
      // multiply the points to draw, and the limit below catches that.
      result.points += inner.points;
      result.depth = std::max(result.depth, inner.depth + 1);
      if (result.points > FontFileCheck::kMaxGlyphPoints) {
        throw FontFault{"glyph " + std::to_string(glyph) + " has more than " +
                        std::to_string(FontFileCheck::kMaxGlyphPoints) + " points"};
      }
      // Bit 5 announces another part. Each record takes at least 6 bytes, so a chain that never
      // clears the bit runs into the end of the glyph's data and throws.
      more = flags & (1 << 5);
    }
    return result;
  }

  // Puts a part's box where the rasteriser puts its points (scaled by the lengths of the
  // matrix's columns, as it does), and grows the glyph's box by it. Every corner must stay a
  // 16-bit coordinate, with a little room for the rasteriser's single-precision sums.
  static void Place(const Outlined& part, double a, double b, double c, double d, double e, double f, int glyph,
                    Outlined& into) {
    // These lengths scale the offset too: with a and d of 0.5, an e of 100 and x at 200, the
    // result is 0.5 * (0.5 * 200 + 100) = 100.
    const double m = std::sqrt(a * a + b * b);
    const double n = std::sqrt(c * c + d * d);
    constexpr double kLimit = 32767 - 4;
    // The mapping is linear, so the extremes of the placed box lie at its corners and four points
    // stand for all of them.
    for (const double x : {part.xMin, part.xMax}) {
      for (const double y : {part.yMin, part.yMax}) {
        const double px = m * (a * x + c * y + e);
        const double py = n * (b * x + d * y + f);
        if (std::fabs(px) > kLimit || std::fabs(py) > kLimit) {
          throw FontFault{"glyph " + std::to_string(glyph) + " places a part past the coordinates a glyph can have"};
        }
        // The first corner sets the box outright, as the initial zeros are not a point of the
        // glyph.
        into.xMin = into.any ? std::min(into.xMin, px) : px;
        into.xMax = into.any ? std::max(into.xMax, px) : px;
        into.yMin = into.any ? std::min(into.yMin, py) : py;
        into.yMax = into.any ? std::max(into.yMax, py) : py;
        into.any = true;
      }
    }
  }

  // One budget for all pairs together, spent by the search loops of both kerning tables. A single
  // lookup is bounded, but many lookups and subtables times every pair would not be quick.
  void Step() {
    if (++steps_ > FontFileCheck::kMaxKerningSteps) throw FontFault{"its kerning takes too long to look up"};
  }

  // As the rasteriser would kern: by GPOS when the font has one, else by kern.
  void Kerning(const std::array<int, FontFileCheck::kCount>& glyphs, FontFileCheck& out) {
    const std::optional<Bytes> gpos = Optional("GPOS");
    const std::optional<Bytes> kern = Optional("kern");
    // The font simply has no kerning; `out` is left as it was.
    if (!gpos && !kern) return;
    for (int left = 0; left < FontFileCheck::kCount; ++left) {
      for (int right = 0; right < FontFileCheck::kCount; ++right) {
        const int value =
            gpos ? GposAdvance(*gpos, glyphs[left], glyphs[right]) : KernAdvance(*kern, glyphs[left], glyphs[right]);
        // Nothing is lost in the cast: both lookups return either 0 or a value read as signed 16
        // bits.
        out.kerning[left][right] = static_cast<std::int16_t>(value);
      }
    }
  }

  // Looks at the first subtable alone, and only when its word at byte 8 is 1; otherwise the pair
  // gets 0.
  int KernAdvance(const Bytes& kern, int g1, int g2) {
    if (kern.U16(2) < 1) return 0;
    if (kern.U16(8) != 1) return 0;
    std::int64_t l = 0;
    std::int64_t r = static_cast<std::int64_t>(kern.U16(10)) - 1;
    // Pairs are sorted by left glyph, then right, so both go into one key: glyphs 36 and 57 make
    // 36 * 65536 + 57 = 2359353.
    const std::uint32_t needle = static_cast<std::uint32_t>(g1) << 16 | static_cast<std::uint32_t>(g2);
    while (l <= r) {
      Step();
      const std::int64_t m = (l + r) >> 1;
      // A record takes 6 bytes, the key and then the value, which is why the value is read from 22
      // when the keys start at 18.
      const std::uint32_t straw = kern.U32(18 + static_cast<std::uint64_t>(m) * 6);
      if (needle < straw) r = m - 1;
      else if (needle > straw) l = m + 1;
      else return kern.S16(22 + static_cast<std::uint64_t>(m) * 6);
    }
    return 0;
  }

  // Finds the glyph's position among those a subtable covers, or -1 when it is not covered or the
  // format is unknown. An empty list makes r -1, so its loop is skipped.
  std::int64_t CoverageIndex(const Bytes& g, std::uint64_t table, int glyph) {
    const std::uint16_t format = g.U16(table);
    if (format == 1) {
      std::int64_t l = 0;
      std::int64_t r = static_cast<std::int64_t>(g.U16(table + 2)) - 1;
      while (l <= r) {
        Step();
        const std::int64_t m = (l + r) >> 1;
        const int straw = g.U16(table + 4 + 2 * static_cast<std::uint64_t>(m));
        if (glyph < straw) r = m - 1;
        else if (glyph > straw) l = m + 1;
        else return m;
      }
      return -1;
    }
    if (format == 2) {
      std::int64_t l = 0;
      std::int64_t r = static_cast<std::int64_t>(g.U16(table + 2)) - 1;
      while (l <= r) {
        Step();
        const std::int64_t m = (l + r) >> 1;
        const std::uint64_t record = table + 4 + 6 * static_cast<std::uint64_t>(m);
        // Ranges carry the index of their first glyph: for 40 to 50 starting at index 7, glyph 43
        // gives 10.
        const int start = g.U16(record);
        const int end = g.U16(record + 2);
        if (glyph < start) r = m - 1;
        else if (glyph > end) l = m + 1;
        else return g.U16(record + 4) + glyph - start;
      }
      return -1;
    }
    return -1;
  }

  // A glyph that is not listed belongs to class 0, which is a real class with kerning of its own;
  // -1 is kept for an unknown format.
  std::int64_t GlyphClass(const Bytes& g, std::uint64_t table, int glyph) {
    const std::uint16_t format = g.U16(table);
    if (format == 1) {
      const int start = g.U16(table + 2);
      const int count = g.U16(table + 4);
      if (glyph >= start && glyph < start + count)
        return g.U16(table + 6 + 2 * static_cast<std::uint64_t>(glyph - start));
      return 0;
    }
    if (format == 2) {
      std::int64_t l = 0;
      std::int64_t r = static_cast<std::int64_t>(g.U16(table + 2)) - 1;
      while (l <= r) {
        Step();
        const std::int64_t m = (l + r) >> 1;
        const std::uint64_t record = table + 4 + 6 * static_cast<std::uint64_t>(m);
        const int start = g.U16(record);
        const int end = g.U16(record + 2);
        if (glyph < start) r = m - 1;
        else if (glyph > end) l = m + 1;
        else return g.U16(record + 4);
      }
      return 0;
    }
    return -1;
  }

  // Pair adjustments (lookup type 2) that move the first glyph's advance only, as the
  // rasteriser reads them: the first subtable that covers the first glyph decides.
  int GposAdvance(const Bytes& g, int g1, int g2) {
    if (g.U16(0) != 1 || g.U16(2) != 0) return 0;
    // Offsets count from the structure that holds them: the lookup list from the start of GPOS, a
    // lookup from the list, a subtable from its lookup.
    const std::uint64_t lookupList = g.U16(8);
    const std::uint16_t lookupCount = g.U16(lookupList);
    for (std::uint64_t i = 0; i < lookupCount; ++i) {
      Step();
      const std::uint64_t lookup = lookupList + g.U16(lookupList + 2 + 2 * i);
      const std::uint16_t type = g.U16(lookup);
      const std::uint16_t subtables = g.U16(lookup + 4);
      if (type != 2) continue;
      for (std::uint64_t s = 0; s < subtables; ++s) {
        Step();
        const std::uint64_t table = lookup + g.U16(lookup + 6 + 2 * s);
        const std::uint16_t format = g.U16(table);
        const std::int64_t coverage = CoverageIndex(g, table + g.U16(table + 2), g1);
        if (coverage == -1) continue;
        if (format != 1 && format != 2) return 0;
        // Value format 4 for the first glyph and 0 for the second means a single 16-bit advance
        // per pair; the record sizes used below hold only for that.
        if (g.U16(table + 4) != 4 || g.U16(table + 6) != 0) return 0;
        if (format == 1) {
          if (coverage >= g.U16(table + 8)) return 0;
          // Each covered glyph has its own list of pairs, sorted by second glyph: a count, then
          // 4-byte records of glyph and advance.
          const std::uint64_t pairs = table + g.U16(table + 10 + 2 * static_cast<std::uint64_t>(coverage));
          std::int64_t l = 0;
          std::int64_t r = static_cast<std::int64_t>(g.U16(pairs)) - 1;
          while (l <= r) {
            Step();
            const std::int64_t m = (l + r) >> 1;
            const std::uint64_t pair = pairs + 2 + 4 * static_cast<std::uint64_t>(m);
            const int straw = g.U16(pair);
            if (g2 < straw) r = m - 1;
            else if (g2 > straw) l = m + 1;
            else return g.S16(pair + 2);
          }
          // The first glyph was covered but its list lacks the second, so later subtables still
          // get their turn.
          continue;
        }
        const std::int64_t class1 = GlyphClass(g, table + g.U16(table + 8), g1);
        const std::int64_t class2 = GlyphClass(g, table + g.U16(table + 10), g2);
        const std::int64_t class1Count = g.U16(table + 12);
        const std::int64_t class2Count = g.U16(table + 14);
        if (class1 < 0 || class1 >= class1Count) return 0;
        if (class2 < 0 || class2 >= class2Count) return 0;
        // The advances form a table with a row per first class. With 5 second classes, classes 2
        // and 3 give entry 13, read at byte 42 of the subtable.
        return g.S16(table + 16 + 2 * static_cast<std::uint64_t>(class1 * class2Count + class2));
      }
    }
    return 0;
  }

  Bytes file_;
  std::map<std::uint32_t, Record> tables_;
  bool longLoca_ = false;
  int numGlyphs_ = 0;
  int longMetrics_ = 0;
  // These three are optional because Bytes has no empty state; Run fills them before any glyph is
  // looked at, and the glyph methods use them without asking.
  std::optional<Bytes> hmtx_;
  std::optional<Bytes> loca_;
  std::optional<Bytes> glyf_;
  std::map<int, std::optional<Outlined>> outlined_;  // nullopt: its parts are being looked at
  long long steps_ = 0;
};

}  // namespace

// The data needs to live only for the call as far as the Checker goes. Only FontFault becomes an
// error result; another exception, such as running out of memory, passes through to the caller.
snake::Result<FontFileCheck> CheckFontFile(std::span<const unsigned char> data) {
  FontFileCheck result;
  try {
    Checker(data).Run(result);
  } catch (const FontFault& fault) {
    return snake::Error::Because(fault.why);
  }
  return result;
}

}  // namespace snake::engine
