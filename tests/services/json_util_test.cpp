/*
 * Feeds literal texts to parseJsonLimited and checks its two outcomes: a document that can be
 * indexed, or an empty result with a message. The second argument caps the nesting depth and the
 * third receives the message. Syntax, depth and very large input are tried in separate tests.
 */
#include "engine/json_util.h"

#include <gtest/gtest.h>

namespace {

using engine::parseJsonLimited;

TEST(ParseJsonLimited, ReturnsTheDocumentForValidText) {
    auto document = parseJsonLimited(R"({"EN": [{"rank": 3, "name": "Solitaire"}], "n": null})");
    ASSERT_TRUE(document);
    EXPECT_EQ((*document)["EN"][0]["rank"], 3);
    EXPECT_EQ((*document)["EN"][0]["name"], "Solitaire");
    EXPECT_TRUE((*document)["n"].is_null());
}

TEST(ParseJsonLimited, RefusesBadTextWithAMessageInsteadOfThrowing) {
    const char* cases[] = {
        "",                 // an empty body
        "{",                // cut short
        "[1,]",             // trailing comma
        "{} trailing",      // garbage after the document
        "<html>500</html>", // an error page
        "\"\xff\xfe\"",     // not UTF-8
        "{\"a\": nul}",     // bad literal
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(parseJsonLimited(text, 64, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // The JSON library's exception texts start with this tag, so finding it would mean a raw
        // exception text had reached the caller.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
}

TEST(ParseJsonLimited, CountsNestedContainersAgainstTheLimit) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Arrays and objects each add a level and scalars add none: [[[1]]] has three and passes,
    // [[[[1]]]] has four. An empty innermost container still counts.
    const Case cases[] = {
        {"7", true},
        {"[[[1]]]", true},
        {"[[[[1]]]]", false},
        {R"({"a": {"b": {"c": 1}}})", true},
        {R"({"a": {"b": {"c": {}}}})", false},
        {R"([{"a": [1]}])", true},
        {R"([{"a": [[]]}])", false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(parseJsonLimited(c.text, 3, &error).has_value(), c.accepted) << c.text;
        if (!c.accepted) {
            EXPECT_NE(error.find("deeper than 3"), std::string::npos) << error;
        }
    }
}

TEST(ParseJsonLimited, SurvivesAHostileDeeplyNestedDocument) {
    std::string hostile(1'000'000, '[');
    EXPECT_FALSE(parseJsonLimited(hostile));
    // Unlike the text above, this one is balanced, so only its depth can get it refused.
    std::string closed = std::string(100'000, '[') + std::string(100'000, ']');
    EXPECT_FALSE(parseJsonLimited(closed));
}

TEST(ParseJsonLimited, ErrorIsOptional) {
    EXPECT_FALSE(parseJsonLimited("{", 64, nullptr));
    // Two levels against a limit of 1 take the depth refusal, the line above takes the syntax one;
    // neither may write through the null pointer.
    EXPECT_FALSE(parseJsonLimited("[[1]]", 1, nullptr));
}

} // namespace
