/*
 * Checks how caption XML becomes a table of timed lines: which elements count, how timings and
 * text are split, what is logged, and what malformed input gives. Most tests pass a small document
 * to readCaptionResource and compare the captions and log lines it returns. The last test sends
 * its documents through the quick reader, the document reader and readCaptionResource, to hold
 * their results together. One test changes the numeric locale of the whole process, which a helper
 * object puts back.
 */
#include "audio/caption_resource.h"

#include "audio/caption_quick_reader.h"

#include <algorithm>
#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Brimwood::Lorekit {
namespace {

using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Logged for each caption element that is read, even when its id is already taken; skipped
// captions and elements without an id do not write it.
const engine::LogLine kRead{LogLevel::Info, "Read"};

// Gives the ids in the table's own order, so comparisons also check that captions come sorted by
// id.
std::vector<std::string> idsOf(const CaptionResource& resource) {
  std::vector<std::string> ids;
  for (const auto& [id, caption] : resource.captions) ids.emplace_back(id);
  return ids;
}

// The first line has an implied start of 0, so a caption with N timings has room for N + 1 lines:
// two timings here, three lines.
TEST(CaptionResourceReading, TimingsGiveEachLineItsStartAfterAFirstLineAtZero) {
  const CaptionResource resource = readCaptionResource(
      "<captions><string id=\"VO_Intro_01\" timings=\"1.5 3\">WELCOME-TO-THE\n"
      "LOOK-AT-ALL\nA literal line</string></captions>",
      "Strings");

  ASSERT_EQ(resource.captions.size(), 1u);
  const CaptionView& caption = resource.captions.at("VO_Intro_01");
  EXPECT_THAT(caption.time, ElementsAre(0.0f, 1.5f, 3.0f));
  EXPECT_THAT(caption.text, ElementsAre("WELCOME-TO-THE", "LOOK-AT-ALL", "A literal line"));
  EXPECT_THAT(resource.log, ElementsAre(kRead));
}

TEST(CaptionResourceReading, WithoutTimingsOnlyTheFirstLineHasAStartTime) {
  const CaptionResource resource =
      readCaptionResource("<r><string id=\"VO_Tap\">TAP-THE-BEAR</string></r>", "Strings");

  const CaptionView& caption = resource.captions.at("VO_Tap");
  EXPECT_THAT(caption.time, ElementsAre(0.0f));
  EXPECT_THAT(caption.text, ElementsAre("TAP-THE-BEAR"));
}

// More start times than lines is accepted without a warning; the opposite case, more lines than
// start times, drops lines and warns.
TEST(CaptionResourceReading, ExtraStartTimesAreKeptButGiveNoLines) {
  const CaptionResource resource =
      readCaptionResource("<string id=\"a\" timings=\"1 2 3\">only line</string>", "Strings");

  const CaptionView& caption = resource.captions.at("a");
  EXPECT_THAT(caption.time, ElementsAre(0.0f, 1.0f, 2.0f, 3.0f));
  EXPECT_THAT(caption.text, ElementsAre("only line"));
  EXPECT_THAT(resource.log, ElementsAre(kRead));
}

// The element name must be exactly "string": another case, a prefix or a longer name does not
// count. A caption inside another is read separately, and its text does not join the outer one's.
TEST(CaptionResourceReading, FindsStringElementsAtAnyDepthAndNothingElse) {
  const CaptionResource resource = readCaptionResource(
      "<?xml version=\"1.0\"?>\n"
      "<book>\n"
      "  <page><scene><string id=\"deep\">deep line</string></scene></page>\n"
      "  <string id=\"outer\">outer line<string id=\"inner\">inner line</string></string>\n"
      "  <String id=\"capital\">no</String>\n"
      "  <x:string xmlns:x=\"urn:x\" id=\"prefixed\">no</x:string>\n"
      "  <strings id=\"plural\">no</strings>\n"
      "  <item id=\"other\">no</item>\n"
      "  <string>an element without id is passed over</string>\n"
      "</book>",
      "Strings");

  // Sorted by id, not by place: "outer" opens before "inner" in the document but is listed after
  // it.
  EXPECT_THAT(idsOf(resource), ElementsAre("deep", "inner", "outer"));
  EXPECT_THAT(resource.captions.at("outer").text, ElementsAre("outer line"));
  EXPECT_THAT(resource.captions.at("inner").text, ElementsAre("inner line"));
  // Three lines for three captions; the element without an id leaves no trace in the log.
  EXPECT_THAT(resource.log, ElementsAre(kRead, kRead, kRead));
}

TEST(CaptionResourceReading, TheFirstCaptionWithAnIdWins) {
  const CaptionResource resource = readCaptionResource(
      "<r><string id=\"VO\" timings=\"2\">first\nsecond</string>"
      "<string id=\"VO\">replacement</string></r>",
      "Strings");

  ASSERT_EQ(resource.captions.size(), 1u);
  // The times and lines both come from the first element; nothing of the second is merged in.
  EXPECT_EQ(resource.captions.at("VO"), (ClosedCaption{{0.0f, 2.0f}, {"first", "second"}}));
  // Both elements are read, so both write their line.
  EXPECT_THAT(resource.log, ElementsAre(kRead, kRead));
}

TEST(CaptionResourceReading, LinesAreKeptAsWrittenAndEmptyLinesCount) {
  const CaptionResource resource = readCaptionResource(
      "<r>"
      "<string id=\"padded\" timings=\"1 2 3\">\n  padded \t\n\n</string>"
      "<string id=\"blank\" timings=\"1\">\n</string>"
      "<string id=\"crlf\" timings=\"1\">one\r\ntwo</string>"
      "<string id=\"markup\">Tom &amp; &#8220;Bear&#8221;</string>"
      "</r>",
      "Strings");

  // The text holds three line breaks, which make four lines, the first and the last two empty. The
  // three timings plus the implied 0 give each a start time, so none is dropped.
  EXPECT_THAT(resource.captions.at("padded").text, ElementsAre("", "  padded \t", "", ""));
  EXPECT_THAT(resource.captions.at("blank").text, ElementsAre("", ""));
  // XML reading turns "\r\n" into "\n", so no carriage return is left at the end of "one".
  EXPECT_THAT(resource.captions.at("crlf").text, ElementsAre("one", "two"));
  EXPECT_THAT(resource.captions.at("markup").text, ElementsAre("Tom & \u201cBear\u201d"));
}

// A comment before the text is passed over, and a CDATA section counts as text with its markup
// kept literally. When a child element comes first the caption has one empty line, even if text
// such as " tail" follows the child.
TEST(CaptionResourceReading, TheTextIsTheFirstNodeAfterTheStartTagWhenItIsText) {
  const CaptionResource resource = readCaptionResource(
      "<r>"
      "<string id=\"cdata\" timings=\"1\"><![CDATA[a <b>\nc]]></string>"
      "<string id=\"comment\"><!-- a note for authors -->after the note</string>"
      "<string id=\"element\"><b>bold</b> tail</string>"
      "<string id=\"empty\"/>"
      "</r>",
      "Strings");

  EXPECT_THAT(resource.captions.at("cdata").text, ElementsAre("a <b>", "c"));
  EXPECT_THAT(resource.captions.at("comment").text, ElementsAre("after the note"));
  EXPECT_THAT(resource.captions.at("element").text, ElementsAre(""));
  EXPECT_THAT(resource.captions.at("empty").text, ElementsAre(""));
}

TEST(CaptionResourceReading, LinesWithoutAStartTimeAreDroppedWithAWarning) {
  const CaptionResource resource =
      readCaptionResource("<string id=\"VO_Long\" timings=\"1\">a\nb\nc\nd</string>", "Strings");

  // One timing gives start times 0 and 1, enough for "a" and "b"; "c" and "d" are the two lines
  // dropped.
  EXPECT_THAT(resource.captions.at("VO_Long").text, ElementsAre("a", "b"));
  ASSERT_EQ(resource.log.size(), 2u);
  // The caption still counts as read: its usual line comes first and the warning after it.
  EXPECT_EQ(resource.log[0], kRead);
  EXPECT_EQ(resource.log[1].level, LogLevel::Warning);
  EXPECT_THAT(resource.log[1].message, HasSubstr("\"VO_Long\""));
  EXPECT_THAT(resource.log[1].message, HasSubstr("dropped its last 2 line(s)"));
}

TEST(CaptionResourceReading, ACaptionWithATimingThatIsNoNumberIsSkippedWithAWarning) {
  struct Case {
    const char* timings;
    const char* badPiece;
  };
  // Timings are split at every single space, so a doubled, leading or trailing space yields an
  // empty piece, as does an empty attribute. Each piece must be a plain finite decimal number in
  // full: "2s" fails for its tail, "1e999" for its size, "+1" for its sign. One bad piece rejects
  // the whole caption, even after a good one as in "1.5 abc".
  const Case cases[] = {
      {"1,5", "\"1,5\""},     {"1.5 abc", "\"abc\""}, {"1.5  3", "\"\""},   {" 1.5", "\"\""},
      {"1.5 ", "\"\""},       {"", "\"\""},           {"inf", "\"inf\""},   {"nan", "\"nan\""},
      {"1e999", "\"1e999\""}, {"+1", "\"+1\""},       {"0x10", "\"0x10\""}, {"2s", "\"2s\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("timings=\"") + c.timings + "\"");
    const CaptionResource resource = readCaptionResource(
        std::string("<r><string id=\"VO_Bad\" timings=\"") + c.timings +
            "\">a\nb</string><string id=\"VO_Good\" timings=\"2\">x\ny</string></r>",
        "Strings");

    // The bad caption is left out altogether rather than stored without its timings, and reading
    // goes on with the next element.
    EXPECT_THAT(idsOf(resource), ElementsAre("VO_Good"));
    // A skipped caption writes its warning in place of the usual line, so two captions give two
    // log lines.
    ASSERT_EQ(resource.log.size(), 2u);
    EXPECT_EQ(resource.log[0].level, LogLevel::Warning);
    EXPECT_THAT(resource.log[0].message, HasSubstr("Strings: caption \"VO_Bad\" skipped"));
    EXPECT_THAT(resource.log[0].message, HasSubstr("the timing " + std::string(c.badPiece)));
    EXPECT_EQ(resource.log[1], kRead);
  }
}

// The first caption with an id wins only if it can be read; one that is skipped does not reserve
// its id.
TEST(CaptionResourceReading, ASkippedCaptionLeavesItsIdToTheNextOne) {
  const CaptionResource resource = readCaptionResource(
      "<r><string id=\"VO\" timings=\"x\">bad</string><string id=\"VO\">good</string></r>",
      "Strings");

  EXPECT_THAT(resource.captions.at("VO").text, ElementsAre("good"));
}

// Covers the three outcomes in one document: A and D are read, B is skipped with a warning alone,
// and C is read and then warned about, as its second line has no start time. That makes five lines
// for four captions.
TEST(CaptionResourceReading, LogLinesFollowTheDocumentOrder) {
  const CaptionResource resource = readCaptionResource(
      "<r><string id=\"A\">a</string>"
      "<string id=\"B\" timings=\"oops\">b</string>"
      "<string id=\"C\">c1\nc2</string>"
      "<string id=\"D\">d</string></r>",
      "Strings");

  ASSERT_EQ(resource.log.size(), 5u);
  EXPECT_EQ(resource.log[0], kRead);
  EXPECT_EQ(resource.log[1].level, LogLevel::Warning);
  EXPECT_THAT(resource.log[1].message, HasSubstr("\"B\""));
  EXPECT_EQ(resource.log[2], kRead);
  EXPECT_EQ(resource.log[3].level, LogLevel::Warning);
  EXPECT_THAT(resource.log[3].message, HasSubstr("\"C\""));
  EXPECT_EQ(resource.log[4], kRead);
}

TEST(CaptionResourceReading, ADocumentThatIsNotWellFormedGivesOneErrorAndNoCaptions) {
  // Two of these hold a complete caption "a" before the fault. It must not survive: a document is
  // taken whole or not at all.
  const char* const documents[] = {
      "",
      "just words",
      "<r><string id=\"a\">fine</string>",
      "<r><string id=\"a\">fine</string><string id=\"b\">oops</r>",
      "<r><string id=a>unquoted</string></r>",
  };
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    const CaptionResource resource = readCaptionResource(document, "Strings");

    EXPECT_THAT(resource.captions, IsEmpty());
    // The log is replaced too: the complete captions leave no line of their own beside the error.
    ASSERT_EQ(resource.log.size(), 1u);
    EXPECT_EQ(resource.log[0].level, LogLevel::Error);
    EXPECT_THAT(resource.log[0].message, HasSubstr("Strings: not well-formed XML at byte "));
  }
}

TEST(CaptionResourceReading, TheErrorLinePlacesTheFaultAndSaysWhatItIs) {
  const std::string document =
      "<r>\n  <string id=\"a\">fine</string>\n  <string id=\"b\">x</strin>\n</r>";
  const CaptionResource resource = readCaptionResource(document, "Resources/Strings.xml");

  ASSERT_EQ(resource.log.size(), 1u);
  EXPECT_THAT(resource.log[0].message, HasSubstr("Resources/Strings.xml: "));
  EXPECT_THAT(resource.log[0].message, HasSubstr("(line 3, column "));
  EXPECT_THAT(resource.log[0].message, HasSubstr("mismatch"));
}

// Ids that share long prefixes, are prefixes of each other or hold bytes above 0x7F: the table
// must list them in std::string's order and find each one, and only those.
TEST(CaptionResourceReading, CaptionsAreListedInIdOrderAndFoundByExactId) {
  // Given out of order on purpose, so that a table kept in document order would fail the
  // comparison.
  const std::vector<std::string> ids = {"VO_Page_Long_Id_10",
                                        "VO_Page_Long_Id_2",
                                        "VO_Page_Long_Id_1",
                                        "VO_Page_Long_Id",
                                        "VO_Page_Long_Id_\xC3\xA9",
                                        "VO_Page_Long_Id_Z",
                                        "A",
                                        "VO_Page_Long_Ie",
                                        "VO_Page_Long_Ic"};
  std::string xml = "<r>";
  for (const std::string& id : ids) xml += "<string id=\"" + id + "\">" + id + " line</string>";
  // Repeats an id that is already present; the lookup below still expects the first text, and the
  // list of ids must not grow.
  xml += "<string id=\"VO_Page_Long_Id_1\">later</string></r>";
  const CaptionResource resource = readCaptionResource(xml, "Strings");

  std::vector<std::string> sorted = ids;
  // std::string compares chars as unsigned bytes, so the id ending in \xC3\xA9 sorts after the one
  // ending in Z, and "..._10" falls between "..._1" and "..._2".
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(idsOf(resource), sorted);
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(resource.captions.contains(id));
    EXPECT_THAT(resource.captions.at(id).text, ElementsAre(id + " line"));
  }
  // Near misses: the empty id, an absent neighbour, a real id with a space added, a prefix shared
  // by several ids, and one that sorts after the last.
  for (const char* missing :
       {"", "VO_Page_Long_Id_0", "VO_Page_Long_Id_1 ", "VO_Page_Long_I", "Z"}) {
    SCOPED_TRACE(missing);
    EXPECT_FALSE(resource.captions.contains(missing));
    EXPECT_THROW((void)resource.captions.at(missing), std::out_of_range);
  }
}

// Sets LC_NUMERIC to a locale whose decimal separator is ',' for the life of the object, if the
// system has one.
class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
    // A null name asks for the current locale without changing it.
    const char* const current = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string it returned.
    saved_ = current ? current : "C";
    for (const char* name :
         {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR", "de_DE.UTF-8", "de_DE.utf8", "de_DE", "es_ES.UTF-8",
          "pt_PT.UTF-8", "pt_BR.UTF-8", "it_IT.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
      // Having the locale installed is not enough: its separator is checked as well, since the
      // test proves nothing without a ','.
      if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
        active_ = true;
        return;
      }
    }
    // Needed even though no name matched: a locale that was set but had another separator would
    // otherwise stay in force.
    std::setlocale(LC_NUMERIC, saved_.c_str());
  }
  // Runs as well when a failed ASSERT leaves the test early, so later tests get the old locale
  // back.
  ~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  bool active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

// Number parsing that follows the locale would fail both ways here: it would stop at the '.' of
// "1.5" and accept "1,5" as one and a half. The first caption must keep its fractions and the
// second must still be skipped.
TEST(CaptionResourceReading, TimingsReadTheSameUnderACommaDecimalLocale) {
  // Must stay alive until the document has been read, as its destructor restores the locale.
  const CommaDecimalLocale locale;
  // scripts/install-deps provides fr_FR.UTF-8.
  ASSERT_TRUE(locale.active()) << "no locale with ',' as decimal separator is installed (run "
                                  "`localedef -i fr_FR -f UTF-8 fr_FR.UTF-8`)";

  const CaptionResource resource = readCaptionResource(
      "<r><string id=\"dot\" timings=\"1.5 2.25\">a\nb\nc</string>"
      "<string id=\"comma\" timings=\"1,5\">a\nb</string></r>",
      "Strings");

  EXPECT_THAT(resource.captions.at("dot").time, ElementsAre(0.0f, 1.5f, 2.25f));
  EXPECT_FALSE(resource.captions.contains("comma"));
}

// The quick reader must read what it takes exactly as the document reader does, and give up on
// the rest: each document here goes through both.
TEST(CaptionResourceReading, TheQuickReaderAgreesWithTheDocumentReader) {
  struct Case {
    const char* name;
    const char* xml;
    bool quick;  // the quick reader takes it
  };
  // A false in the last field does not mean bad XML. Some of these documents are well formed, such
  // as those with CDATA, a document type or carriage returns, and others are broken; the quick
  // reader declines both kinds. Bad timings are no reason to decline, as the fifth case shows.
  const Case cases[] = {
      {"plain",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- c -->\n<r>\n  <string id=\"a\" "
       "timings=\"1 2\">A\nB\nC</string>\n  <string id='b'>x</string>\n</r>\n<!-- end -->",
       true},
      {"escapes in text and attributes",
       "<r><string id=\"a&amp;b\" timings=\"1\t2\n3\">&lt;x&gt; &quot;y&quot; &apos;z&apos; "
       "&amp;</string></r>",
       true},
      {"empty, self-closed, child first, nested",
       "<r><string id=\"e\"></string><string id=\"s\"/><string id=\"c\"><b>t</b>u</string>"
       "<string id=\"o\">v<string id=\"i\">w</string></string></r>",
       true},
      {"without id, other names, repeated attributes",
       "<r><string>no id</string><ns:string id=\"n\">x</ns:string><String id=\"u\">y</String>"
       "<string id=\"d\" id=\"e\" timings=\"1\" timings=\"x\">p\nq</string></r>",
       true},
      {"whitespace text, spaces in tags, bad timings, comments after the text",
       "<r ><string  id = \"w\" >\n\n</string ><string id=\"t\" timings=\"1  2\">a</string>"
       "<string id=\"c\">a<!-- x -->b</string></r >",
       true},
      {"unknown reference in a caption", "<r><string id=\"a\">&#65;&nbsp;</string></r>", false},
      {"unknown reference in an id, a known one in the text",
       "<r><string id=\"a&#65;\">x &amp; y</string></r>", false},
      {"comment first in a caption", "<r><string id=\"a\"><!-- x -->text</string></r>", false},
      {"cdata", "<r><string id=\"a\"><![CDATA[x<y]]></string></r>", false},
      {"carriage returns", "<r>\r\n<string id=\"a\" timings=\"1\">x\r\ny\rz</string></r>", false},
      {"document type", "<!DOCTYPE r><r><string id=\"a\">x</string></r>", false},
      {"byte order mark", "\xEF\xBB\xBF<r><string id=\"a\">x</string></r>", false},
      {"mismatched end tag", "<r><string id=\"a\">x</strin></r>", false},
      {"unclosed element", "<r><string id=\"a\">x</string>", false},
      {"attributes not set apart", "<r><string id=\"a\"timings=\"1\">x\ny</string></r>", false},
      {"text after the document element", "<r/>tail", false},
      {"no element", "  <!-- only -->  ", false},
      {"non-ASCII name", "<r><caf\xC3\xA9/><string id=\"a\">x</string></r>", false},
  };
  for (const Case& c : cases) {
    // A fresh result for each document, so captions of an earlier case cannot hide a difference.
    CaptionResource quick;
    EXPECT_EQ(readCaptionsQuickly(c.xml, "Strings", quick), c.quick) << c.name;
    const CaptionResource read = readCaptionResource(c.xml, "Strings");
    // Goes straight to the full reader, giving the reference that the other two results are held
    // against.
    const CaptionResource throughDocument = readCaptionResourceThroughDocument(c.xml, "Strings");
    EXPECT_EQ(read.captions, throughDocument.captions) << c.name;
    // The logs must match as well, so warnings and errors read the same whichever reader took the
    // document.
    EXPECT_EQ(read.log, throughDocument.log) << c.name;
    // After a refusal the contents of `quick` are not compared; its captions count only when the
    // quick reader returned true.
    if (c.quick) {
      EXPECT_EQ(quick.captions, throughDocument.captions) << c.name;
    }
  }
}

}  // namespace
}  // namespace Brimwood::Lorekit
