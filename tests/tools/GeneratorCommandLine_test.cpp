/*
 * Tests how GeneratorCommandLine::parse fills a GeneratorOptions from an argument list (without
 * the program name) and returns Run, ShowHelp or Error, where Error comes with a message; usage()
 * and dataRootBeside are checked too.
 */
#include <gtest/gtest.h>

#include "GeneratorCommandLine.h"

namespace {

using Outcome = GeneratorCommandLine::Outcome;

TEST(GeneratorCommandLine, ReadsEveryOption) {
    GeneratorOptions options;
    // A non-default root shows that "--out" replaces it.
    options.dataRoot = "default";
    std::string error;
    EXPECT_EQ(GeneratorCommandLine::parse({"--out", "/tmp/d", "--seed", "77", "--replace", "--scale", "0.5"},
                                          options, error),
              Outcome::Run);
    EXPECT_EQ(options.dataRoot, "/tmp/d");
    EXPECT_EQ(options.seed, 77u);
    EXPECT_DOUBLE_EQ(options.scale, 0.5);
    EXPECT_TRUE(options.replace);
}

TEST(GeneratorCommandLine, KeepsTheDefaultsWithoutOptions) {
    GeneratorOptions options;
    options.dataRoot = "default";
    std::string error;
    // With no arguments, whatever the options held before parsing stays.
    EXPECT_EQ(GeneratorCommandLine::parse({}, options, error), Outcome::Run);
    EXPECT_EQ(options.dataRoot, "default");
    EXPECT_EQ(options.seed, GeneratorOptions().seed);
    EXPECT_DOUBLE_EQ(options.scale, 1.0);
    EXPECT_FALSE(options.replace);
}

TEST(GeneratorCommandLine, RejectsBadValuesWithAMessage) {
    // Each case must fail: a seed that is negative, has trailing text, is empty or overflows; a
    // scale of zero, below zero, not finite, 1e9 or with trailing text; "--out" that is empty or
    // has no value; an unknown option; a bare word.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "-1"},   {"--seed", "12x"}, {"--seed", ""},     {"--seed", "99999999999999999999999"},
        {"--scale", "0"},   {"--scale", "-2"}, {"--scale", "nan"}, {"--scale", "inf"},
        {"--scale", "1e9"}, {"--scale", "2x"}, {"--out", ""},      {"--out"},
        {"--bogus"},        {"out", "/tmp"}};
    for (const std::vector<std::string>& args : bad) {
        GeneratorOptions options;
        std::string error;
        EXPECT_EQ(GeneratorCommandLine::parse(args, options, error), Outcome::Error) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(GeneratorCommandLine, HelpAndDefaultFolder) {
    GeneratorOptions options;
    std::string error;
    // "--help" wins even after a valid option.
    EXPECT_EQ(GeneratorCommandLine::parse({"--seed", "3", "--help"}, options, error), Outcome::ShowHelp);
    EXPECT_NE(GeneratorCommandLine::usage().find("--scale"), std::string::npos);
    // The binary's folder "/repo/build/bin" goes up two levels to "/repo", and "data" is added.
    EXPECT_EQ(GeneratorCommandLine::dataRootBeside("/repo/build/bin/moxview-datagen"), "/repo/data");
}

}  // namespace
