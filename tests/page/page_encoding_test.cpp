// The encoding of a results page as a browser chooses it (a byte-order
// mark, the HTTP header, a meta tag in the first kilobyte, else UTF-8) and
// its bytes decoded in it as a browser's decoder reads them, broken
// sequences included.
#include "page/encoded_text.h"
#include "page/internal/page_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using namespace qudrim::page;
using qudrim::testing::converted;
using qudrim::testing::toGbk;

namespace {

// One choice to check: the page's bytes, the Content-Type header value (empty for no header), and
// the encoding name that pageEncoding must return.
struct EncodingCase {
    const char* name;
    std::string page;
    // Case, quoting and repeated charset parameters in this value are part of what is tested.
    std::string contentType;
    std::string encoding;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class PageEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

// The cases show the order of precedence. A byte-order mark beats the header, as Utf8Bom ignores
// charset=gbk. A known header charset beats any meta tag, and an unknown one falls through to the
// prescan of the page's bytes. Without either, the result is UTF-8.
TEST_P(PageEncodingTest, Chooses)
{
    const EncodingCase& c = GetParam();
    EXPECT_EQ(pageEncoding(c.page, c.contentType), c.encoding);
}

// Labels come back as standard names, so GB2312, gbk and gb18030 all give "gb18030". A meta tag
// naming UTF-16 or unicode yields UTF-8. For the kilobyte limit, 1000 spaces plus the 18-byte tag
// end at byte 1018, inside 1024, while 1010 spaces put the end at 1028 and the cut tag is ignored.
// Pages with NUL bytes are built with std::string(ptr, len) so those bytes count.
INSTANTIATE_TEST_SUITE_P(
    Declarations, PageEncodingTest,
    ::testing::Values(
        EncodingCase{"Nothing", "<html></html>", "", "UTF-8"},
        EncodingCase{"Utf8Bom", "\xEF\xBB\xBF<html>", "text/html; charset=gbk", "UTF-8"},
        EncodingCase{"Utf16LeBom", std::string("\xFF\xFE<\0h\0", 6), "text/html; charset=utf-8", "UTF-16LE"},
        EncodingCase{"Utf16BeBom", std::string("\xFE\xFF\0<\0h", 6), "", "UTF-16BE"},
        EncodingCase{"HeaderUpperCase", "<meta charset=utf-8>", "Text/HTML; Charset=GB2312", "gb18030"},
        // A quoted value is the MIME type's quoted string; single quotes are
        // part of the value, which then names nothing.
        EncodingCase{"HeaderQuoted", "", "text/html;charset=\"gbk\"", "gb18030"},
        EncodingCase{"HeaderSingleQuotesNameNothing", "", "text/html;charset='gbk'", "UTF-8"},
        EncodingCase{"HeaderFirstCharsetCounts", "", "text/html; charset=big5; charset=gbk", "Big5"},
        EncodingCase{"HeaderWithoutAMimeType", "<meta charset=gbk>", "charset=big5", "gb18030"},
        EncodingCase{"HeaderLatin1IsWindows1252", "", "text/html; charset=ISO-8859-1", "windows-1252"},
        EncodingCase{"HeaderUnicodeIsUtf16", std::string("<\0h\0", 4), "text/html; charset=unicode", "UTF-16LE"},
        // Without a byte-order mark, as browsers read it.
        EncodingCase{"HeaderUtf16IsLittleEndian", std::string("<\0h\0", 4), "text/html; charset=UTF-16", "UTF-16LE"},
        EncodingCase{"UnknownHeaderFallsToMeta", "<META CHARSET=\"GBK\">", "text/html; charset=no-such-code",
                     "gb18030"},
        EncodingCase{"MetaHttpEquiv",
                     "<head><meta http-equiv=Content-Type content=\"text/html; charset=gb2312\"></head>", "",
                     "gb18030"},
        EncodingCase{"MetaAfterOtherMetas", "<meta name=keywords content=x><meta charset='gb18030'>", "", "gb18030"},
        // The prescan reads bytes, not the document: the body is no limit.
        EncodingCase{"MetaInTheBody", "<body><meta charset=gbk>", "", "gb18030"},
        EncodingCase{"MetaUtf16MeansUtf8", "<meta charset=utf-16le>", "", "UTF-8"},
        EncodingCase{"MetaUnicodeMeansUtf8", "<meta http-equiv=content-type content='text/html;charset=unicode'>", "",
                     "UTF-8"},
        EncodingCase{"MetaUserDefinedIsWindows1252", "<meta charset=x-user-defined>", "", "windows-1252"},
        // Browsers look for it in the first 1,024 bytes only.
        EncodingCase{"MetaWithinTheFirstKilobyte", std::string(1000, ' ') + "<meta charset=gbk>", "", "gb18030"},
        EncodingCase{"MetaBeyondTheFirstKilobyte", std::string(1024, ' ') + "<meta charset=gbk>", "", "UTF-8"},
        EncodingCase{"MetaCutByTheFirstKilobyte", std::string(1010, ' ') + "<meta charset=gbk>", "", "UTF-8"},
        // The prescan's reading of the markup before the meta tag.
        EncodingCase{"CommentSkipped", "<!-- <meta charset=big5> --><meta charset=gbk>", "", "gb18030"},
        EncodingCase{"CommentClosedAtOnce", "<!--><meta charset=gbk>", "", "gb18030"},
        EncodingCase{"CommentNeverClosed", "<!-- <meta charset=gbk>", "", "UTF-8"},
        EncodingCase{"QuotedGreaterThanInATag", "<a title='>' x=<meta charset=big5>><meta charset=gbk>", "", "gb18030"},
        EncodingCase{"FirstCharsetAttributeCounts", "<meta charset=gbk charset=big5>", "", "gb18030"},
        EncodingCase{"ContentWithoutHttpEquivIsNoDeclaration",
                     "<meta content='text/html; charset=big5'><meta charset=gbk>", "", "gb18030"},
        EncodingCase{"HttpEquivAfterContent", "<meta content='text/html; charset=gbk' http-equiv='Content-Type'>", "",
                     "gb18030"},
        EncodingCase{"SlashBeforeTheAttribute", "<meta/charset=gbk>", "", "gb18030"},
        EncodingCase{"UnknownCharsetIsPassedOver", "<meta charset=no-such-code><meta charset=gbk>", "", "gb18030"},
        EncodingCase{"XmlDeclaration", "<?xml version=\"1.0\" encoding=\"GB2312\"?><html>", "", "gb18030"},
        EncodingCase{"Utf16XmlDeclaration", std::string("<\0?\0x\0m\0l\0", 10), "", "UTF-16LE"}),
    [](const ::testing::TestParamInfo<EncodingCase>& p) { return p.param.name; });

}  // namespace

// encodingForLabel trims surrounding whitespace and ignores case. A label with an inner space
// ("utf 8"), an unlisted label or an empty string gives std::nullopt. Labels such as hz-gb-2312
// map to "replacement", and iso-8859-8-i stays distinct from iso-8859-8.
TEST(EncodingForLabel, FollowsTheStandardsTable)
{
    EXPECT_EQ(encodingForLabel(" UTF8 "), "UTF-8");
    EXPECT_EQ(encodingForLabel("unicode-1-1-utf-8"), "UTF-8");
    EXPECT_EQ(encodingForLabel("GB2312"), "gb18030");
    EXPECT_EQ(encodingForLabel("x-gbk"), "gb18030");
    EXPECT_EQ(encodingForLabel("big5-hkscs"), "Big5");
    EXPECT_EQ(encodingForLabel("iso-8859-8"), "ISO-8859-8");
    EXPECT_EQ(encodingForLabel("iso-8859-8-i"), "ISO-8859-8-I");
    EXPECT_EQ(encodingForLabel("ks_c_5601-1987"), "EUC-KR");
    EXPECT_EQ(encodingForLabel("x-mac-ukrainian"), "x-mac-cyrillic");
    EXPECT_EQ(encodingForLabel("us-ascii"), "windows-1252");
    EXPECT_EQ(encodingForLabel("ucs-2"), "UTF-16LE");
    EXPECT_EQ(encodingForLabel("hz-gb-2312"), "replacement");
    EXPECT_EQ(encodingForLabel("utf 8"), std::nullopt);
    EXPECT_EQ(encodingForLabel("8859-8"), std::nullopt);
    EXPECT_EQ(encodingForLabel(""), std::nullopt);
}

namespace {

// The replacement character U+FFFD in UTF-8, which the decoder emits for broken sequences.
const std::string kFFFD = "\xEF\xBF\xBD";

struct DecodeCase {
    const char* name;
    // Raw bytes as served, possibly with a byte-order mark or NUL bytes.
    std::string page;
    // The Content-Type value, empty when the page alone decides the encoding.
    std::string contentType;
    std::string text;  // UTF-8
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodePageTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodePageTest, Decodes)
{
    const DecodeCase& c = GetParam();
    // decodePage chooses the encoding from the page and header, decodes the bytes, and returns the
    // text as UTF-8.
    EXPECT_EQ(decodePage(c.page, c.contentType), c.text);
}

// The header used by every GBK case; its label selects gb18030 decoding.
const char* const kGbk = "text/html; charset=gbk";

// A UTF-8 mark beats a gbk header and is dropped from the text. The "replacement" encoding turns
// the whole input "abc" into a single replacement character. A GBK lead byte before an ASCII byte
// yields one replacement and keeps the ASCII byte. Windows-1252 passes its unused bytes through as
// the same code points. The expected texts of GbkCharacters and Big5 come from iconv through toGbk
// and converted, not from the decoder under test. The UTF-16 cases give explicit lengths so their
// NUL bytes stay in the page.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodePageTest,
    ::testing::Values(DecodeCase{"GbkCharacters", toGbk("期数、特码"), kGbk, "期数、特码"},
                      DecodeCase{"GbkStrayEuroByte",
                                 "a\x80"
                                 "b",
                                 kGbk, "a€b"},
                      DecodeCase{"GbkByteOfNoSequence",
                                 "a\xFF"
                                 "b",
                                 kGbk, "a" + kFFFD + "b"},
                      DecodeCase{"GbkLeadByteBeforeAscii", "a\x81<b", kGbk, "a" + kFFFD + "<b"},
                      DecodeCase{"GbkCutOffByTheEnd", "a\xB2", kGbk, "a" + kFFFD},
                      DecodeCase{"Utf8ByteOfNoSequence",
                                 "a\xFF"
                                 "b",
                                 "", "a" + kFFFD + "b"},
                      DecodeCase{"Utf8LoneContinuationByte",
                                 "a\x80"
                                 "b",
                                 "", "a" + kFFFD + "b"},
                      DecodeCase{"Utf8CutOffByTheEnd", "a\xE4", "", "a" + kFFFD},
                      // One replacement for each maximal run that could begin a character.
                      DecodeCase{"Utf8ThreeBytesCutShort",
                                 "a\xE4\xB8"
                                 "b",
                                 "", "a" + kFFFD + "b"},
                      DecodeCase{"Utf8FourBytesCutShort", "a\xF0\x9F\x98 b", "", "a" + kFFFD + " b"},
                      DecodeCase{"Utf8TwoCutShortInARow", "\xE4\xB8\xE4\xB8\xAD", "", kFFFD + "中"},
                      DecodeCase{"Utf8Overlong", "\xC0\x80", "", kFFFD + kFFFD},
                      DecodeCase{"Utf8Surrogate", "\xED\xA0\x80", "", kFFFD + kFFFD + kFFFD},
                      DecodeCase{"Utf8BeyondUnicode", "\xF4\x90\x80\x80", "", kFFFD + kFFFD + kFFFD + kFFFD},
                      // The parser drops a NUL from the text, as a browser does.
                      DecodeCase{"NulCharacterStays", std::string("a\0b", 3), "", std::string("a\0b", 3)},
                      DecodeCase{"GbkFourBytes", "\x81\x30\x81\x30", kGbk, "\xC2\x80"},
                      // A four-byte sequence broken at its last byte: the lead is the
                      // error, and the bytes after it are read again (0x81 0x78 is 亁).
                      DecodeCase{"GbkFourBytesBrokenAtTheEnd", "\x81\x30\x81x", kGbk, kFFFD + "0亁"},
                      DecodeCase{"Windows1252UnusedBytes", "\x80\x81\x9D", "text/html; charset=latin1",
                                 "€\xC2\x81\xC2\x9D"},
                      DecodeCase{"UserDefined", "a\x80", "text/html; charset=x-user-defined", "a\xEF\x9E\x80"},
                      DecodeCase{"Utf16LoneSurrogateAndOddByte",
                                 std::string("\xFF\xFE\x00\xD8"
                                             "a\0"
                                             "b",
                                             7),
                                 "", kFFFD + "a" + kFFFD},
                      DecodeCase{"Replacement", "abc", "text/html; charset=iso-2022-kr", kFFFD},
                      DecodeCase{"Utf8MarkDropped",
                                 "\xEF\xBB\xBF"
                                 "ab",
                                 kGbk, "ab"},
                      DecodeCase{"Utf16LeWithItsMark",
                                 std::string("\xFF\xFE"
                                             "a\0\x1F\x67",
                                             6),
                                 "", "a期"},
                      DecodeCase{"Big5", converted("期數", "BIG5"), "text/html; charset=big5", "期數"}),
    [](const ::testing::TestParamInfo<DecodeCase>& p) { return p.param.name; });

}  // namespace
