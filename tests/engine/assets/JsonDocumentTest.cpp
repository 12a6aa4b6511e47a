/*
 * Holds two JSON readers to the same behaviour, then checks the field views built on a parsed
 * document. A text goes through both readers in compareReaders, which compares the errors first
 * and, if both succeeded, walks the two trees together in difference. An empty string means
 * agreement all the way up, so a failing check prints the reason itself. The same comparison runs
 * over the shipped content and over a list of awkward texts. The last test goes through
 * JsonFieldSource instead and checks literal values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/JsonFieldSource.h"

using namespace engine;
using Reader = JsonDocument::Reader;

namespace {

/// Why two trees differ, with the JSON pointer of the first difference; empty when they agree
/// (kinds, member names and order, exact number bits, string bytes).
std::string difference(const JsonDocument& a, const JsonDocument::Node& x, const JsonDocument& b,
                       const JsonDocument::Node& y, const std::string& at) {
    // Checked first so that the switch can read the same scalar field from both nodes. It also
    // makes an integer 1 and a number 1.0 count as different.
    if (x.kind != y.kind) return at + ": kinds differ";
    switch (x.kind) {
    case FieldSource::Kind::Bool:
        return x.scalar.boolean == y.scalar.boolean ? "" : at + ": booleans differ";
    case FieldSource::Kind::Integer:
        return x.scalar.integer == y.scalar.integer ? "" : at + ": integers differ";
    case FieldSource::Kind::Number:
        // Compares bits because == would let 0.0 pass for -0.0, a case the edge texts contain.
        return std::memcmp(&x.scalar.number, &y.scalar.number, sizeof(double)) == 0 ? "" : at + ": numbers differ";
    case FieldSource::Kind::String:
        // Text, names and children are looked up through the document that owns the node, so a
        // goes with x and b with y throughout.
        return a.text(x) == b.text(y) ? "" : at + ": strings differ";
    case FieldSource::Kind::Array:
    case FieldSource::Kind::Object:
        // Equal counts must be settled before the loop, which uses x.count to index the children
        // of both nodes.
        if (x.count != y.count) return at + ": sizes differ";
        for (std::uint32_t i = 0; i < x.count; ++i) {
            const auto& cx = a.child(x, i);
            const auto& cy = b.child(y, i);
            if (a.key(cx) != b.key(cy)) return at + "/" + std::to_string(i) + ": member names differ";
            // The path is built from positions, not member names: a difference in "b" of {"a": 1,
            // "b": 2} is reported at /1. The first difference found ends the walk.
            if (auto d = difference(a, cx, b, cy, at + "/" + std::to_string(i)); !d.empty()) return d;
        }
        return "";
    case FieldSource::Kind::Null:
        return "";
    }
    // Reached only when the kind matches none of the cases above.
    return at + ": unknown kind";
}

/// Both readers on one text: the same tree, or the same error.
std::string compareReaders(const std::string& text) {
    std::shared_ptr<const JsonDocument> fast, library;
    // The placeholder makes one-sided failures show up: if only one reader throws, "(none)" is
    // compared with a real message and the two differ.
    std::string fastError = "(none)", libraryError = "(none)";
    try {
        fast = JsonDocument::parse(text, "t.json", Reader::Fastest);
    } catch (const ContentError& e) {
        fastError = e.what();
    }
    try {
        library = JsonDocument::parse(text, "t.json", Reader::Library);
    } catch (const ContentError& e) {
        libraryError = e.what();
    }
    if (fastError != libraryError) return "errors differ: '" + fastError + "' vs '" + libraryError + "'";
    // The errors are equal here, so a null tree means both readers refused the text with the same
    // message, which counts as agreement. Past this line both pointers are set.
    if (!fast) return "";
    return difference(*fast, fast->root(), *library, library->root(), "");
}

std::string readFile(const std::filesystem::path& file) {
    // Binary mode hands the readers the file's exact bytes, with no line-ending conversion on any
    // platform.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(JsonDocument, OurParserReadsEveryShippedContentFileExactlyAsTheJsonLibrary) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KELVORA_ASSET_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(compareReaders(readFile(entry.path())), "");
        ++files;
    }
    // Without a count, a folder holding no JSON would pass with nothing compared.
    EXPECT_GT(files, 100) << "the shipped content was found";
}

TEST(JsonDocument, OurParserAgreesWithTheJsonLibraryOnEdgeCases) {
    // No entry states whether it should be accepted, since the test asks only that both readers
    // give the same tree or the same message. A new case therefore needs just its text.
    const std::vector<std::string> texts = {
        // numbers: zero signs, exponents, the int64 limits and past them, underflow and overflow
        R"([0, -0, 0.0, -0.0, 1e2, 1E-2, 2.5e+3, 0.1, 123456789.123456789, 1e-400, 4.9e-324])",
        R"([9223372036854775807, -9223372036854775808, 9223372036854775808, -9223372036854775809])",
        R"([18446744073709551615, 18446744073709551616, 1e400, -1e400])",
        "[01]", "[1.]", "[.5]", "[1e]", "[+1]", "[-]", "[0x10]", "[1.5e+]",
        // strings: every short escape, \u escapes and surrogate pairs, raw UTF-8, bad bytes
        R"(["a\"b\\c\/d\be\ff\ng\rh\ti"])",
        R"(["\u00e9\u0041", "\ud83d\ude00"])",
        R"(["\ud83d"])",
        "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf\"]",
        "[\"\xff\"]",
        "[\"\xc0\xaf\"]",          // an overlong '/'
        "[\"\xed\xa0\x80\"]",      // a surrogate
        "[\"\xf4\x90\x80\x80\"]", // past U+10FFFF
        "[\"\xe2\x82\"]",          // cut short
        "[\"tab\there\"]",
        R"(["\x"])",
        // structure: duplicate names, empty containers, spacing, a byte-order mark, bad ends
        R"({"a": 1, "b": 2, "a": {"c": [3]}})",
        " \t\r\n{ \"x\" : [ ] , \"y\" : { } }\n ",
        "\xef\xbb\xbf{\"bom\": true}",
        R"({"a": 1,})",
        R"([1, 2,])",
        R"({"a" 1})",
        R"({"a": tru})",
        R"([true, false, null])",
        R"({} {})",
        "",
        "   ",
        R"("just a string")",
        "42",
        // nesting: the deepest allowed, one more, one more after a bad token
        std::string(256, '[') + std::string(256, ']'),
        std::string(257, '[') + std::string(257, ']'),
        "[x" + std::string(300, '['),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(compareReaders(text), "");
    }
}

TEST(JsonDocument, ViewsReportTheirJsonPointerAndReadTheirValues) {
    // The names contain the two characters a JSON pointer must escape: "/" is written ~1 and "~"
    // is written ~0, so "a/b" becomes /a~1b and "c~d" becomes c~0d.
    auto root = JsonFieldSource::parse(R"({"a/b": [10, {"c~d": "x", "n": -2.5}], "e": true})", "t.json");
    auto array = root->member("a/b");
    // Asserted rather than expected, because the lines below dereference the view.
    ASSERT_TRUE(array);
    EXPECT_EQ(array->path(), "/a~1b");
    auto inner = array->element(1);
    ASSERT_TRUE(inner);
    auto leaf = inner->member("c~d");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->path(), "/a~1b/1/c~0d");
    EXPECT_EQ(leaf->asString(), "x");
    EXPECT_EQ(inner->member("n")->asNumber(), -2.5);
    EXPECT_EQ(array->element(0)->asInteger(), 10);
    // An integer can be read as a number too.
    EXPECT_EQ(array->element(0)->asNumber(), 10.0);
    EXPECT_EQ(root->path(), "/");
    EXPECT_TRUE(root->member("e")->asBool());
    // Keys come back as written in the document, without pointer escapes.
    EXPECT_EQ(root->keys(), (std::vector<std::string>{"a/b", "e"}));
    // An absent member, or an index one past the end of the two-element array, gives an empty view
    // rather than an exception.
    EXPECT_FALSE(root->member("missing"));
    EXPECT_FALSE(array->element(2));
    // For an object, the size is its number of members.
    EXPECT_EQ(inner->size(), 2u);
}
