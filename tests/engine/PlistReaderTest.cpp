// PlistReader: the value types of the property-list subset, entities and comments, and
// refusal of everything outside the subset with the file and line named.
#include <gtest/gtest.h>

#include "engine/particles/PlistReader.h"

namespace pd {
namespace {

// Checks the property-list parser from both sides: one document that uses each supported value
// type, and a table of broken texts that must be refused. The accepted text is parsed once and its
// tree is then walked by key and by index. Each broken text runs as its own parameterised case,
// which expects a failed result whose error holds the file name and a given fragment.
TEST(PlistReaderTest, ReadsEveryValueTypeOfTheSubset) {
    // Starts with a UTF-8 byte order mark, then an XML declaration, a DOCTYPE and a comment, all
    // of which the parser has to pass over before the root element.
    const char* text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist>\n"
        "<!-- written by hand -->\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "  <key>name</key><string>Tom &amp; &lt;Jerry&gt; &#65;&#x42;</string>\n"
        "  <key>rate</key><real> -12.5e1 </real>\n"
        "  <key>count</key><integer>-7</integer>\n"
        "  <key>on</key><true/>\n"
        "  <key>off</key><false></false>\n"
        "  <key>empty</key><string/>\n"
        "  <key>list</key><array><integer>1</integer><real>2</real><dict/><array/></array>\n"
        "  <key>nested</key><dict><key>x</key><real>0.5</real></dict>\n"
        "</dict>\n"
        "</plist>\n";
    const PlistResult r = PlistReader::parse(text, "all.plist");
    // Stops the test on failure, because the root is dereferenced right after.
    ASSERT_TRUE(r.ok()) << r.error;
    const PlistValue& root = *r.root;
    ASSERT_EQ(root.type(), PlistValue::Type::Dict);
    EXPECT_EQ(root.keys().front(), "name");  // file order is kept
    // Both character reference forms are decoded: decimal 65 is A and hexadecimal 42 is B.
    EXPECT_EQ(root.find("name")->asString(), "Tom & <Jerry> AB");
    // The spaces around the number are ignored and the exponent applies: -12.5 times 10 is -125.
    EXPECT_DOUBLE_EQ(root.find("rate")->asNumber(), -125.0);
    EXPECT_EQ(root.find("count")->type(), PlistValue::Type::Integer);
    // An integer keeps its own type but is read through the same asNumber call as a real.
    EXPECT_DOUBLE_EQ(root.find("count")->asNumber(), -7.0);
    EXPECT_TRUE(root.find("on")->asBool());
    // Written as an open and close pair, which counts the same as the self-closing form used for
    // "on".
    EXPECT_EQ(root.find("off")->type(), PlistValue::Type::Boolean);
    EXPECT_FALSE(root.find("off")->asBool());
    EXPECT_EQ(root.find("empty")->asString(), "");
    const PlistValue* list = root.find("list");
    ASSERT_EQ(list->items().size(), 4u);
    EXPECT_EQ(list->items()[2].type(), PlistValue::Type::Dict);
    EXPECT_EQ(list->items()[3].type(), PlistValue::Type::Array);
    EXPECT_DOUBLE_EQ(root.find("nested")->find("x")->asNumber(), 0.5);
    // An absent key gives a null pointer, not an empty value, so callers must check keys that may
    // be missing.
    EXPECT_EQ(root.find("missing"), nullptr);
}

struct BrokenPlist {
    const char* what;
    const char* text;
    const char* message;  // part of the error, usually "file:line: ..."
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct.
void PrintTo(const BrokenPlist& c, std::ostream* os) { *os << c.what; }

class PlistRefusalTest : public ::testing::TestWithParam<BrokenPlist> {};

TEST_P(PlistRefusalTest, NamesFileAndLine) {
    const PlistResult r = PlistReader::parse(GetParam().text, "bad.plist");
    // Stops here if the text was accepted, as there would be no error to compare.
    ASSERT_FALSE(r.ok()) << GetParam().what;
    EXPECT_NE(r.error.find("bad.plist"), std::string::npos) << r.error;
    // A substring match: only fragments that begin with a line number, such as ":3:", also pin the
    // line.
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

const BrokenPlist kBrokenPlists[] = {
    {"empty", "", ":1: expected <plist>"},
    {"no plist element", "<dict></dict>", "expected <plist>"},
    {"data element", "<plist>\n<dict>\n<key>a</key><data>AAAA</data></dict></plist>",
     ":3: element <data> is not supported"},
    {"date element", "<plist><date>2020-01-01T00:00:00Z</date></plist>", "<date> is not supported"},
    {"attribute on a value", "<plist><string id=\"1\">x</string></plist>", "has attributes"},
    {"unknown entity", "<plist><string>&nbsp;</string></plist>", "unknown entity"},
    {"bad character reference", "<plist><string>&#xZZ;</string></plist>", "character reference"},
    {"unterminated string", "<plist><string>abc", "unexpected end"},
    {"wrong closing tag", "<plist><string>a</real></plist>", "expected </string>"},
    {"key outside a dict", "<plist><key>a</key></plist>", "<key> outside"},
    {"value where a key belongs", "<plist><dict><string>a</string></dict></plist>", "expected <key>"},
    {"duplicate key", "<plist><dict><key>a</key><true/>\n<key>a</key><true/></dict></plist>",
     ":2: key 'a' appears twice"},
    {"bad real", "<plist><real>1.2.3</real></plist>", "not a finite number"},
    {"real out of range", "<plist><real>1e999</real></plist>", "not a finite number"},
    {"bad integer", "<plist><integer>12a</integer></plist>", "not a whole number"},
    {"missing end", "<plist><true/>", "expected </plist>"},
    {"text after the end", "<plist><true/></plist>junk", "content after"},
    {"two top values", "<plist><true/><false/></plist>", "expected </plist>"},
    {"CDATA", "<plist><string><![CDATA[x]]></string></plist>", "CDATA sections are not supported"},
    {"internal DTD subset", "<!DOCTYPE plist [<!ENTITY a \"b\">]><plist><true/></plist>", "internal subset"},
    {"unterminated comment", "<plist><!-- <true/></plist>", "unterminated comment"},
    {"too deep",
     "<plist><array><array><array><array><array><array><array><array><array><array><array>"
     "<array><array><array><array><array><array><array><array><array><array><array><array>"
     "<array><array><array><array><array><array><array><array><array><array><array>",
     "nested deeper"},
};

// Cases are numbered by their position in the table, so inserting a row in the middle shifts the
// test names after it.
INSTANTIATE_TEST_SUITE_P(Broken, PlistRefusalTest, ::testing::ValuesIn(kBrokenPlists));

}  // namespace
}  // namespace pd
