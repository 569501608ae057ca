/*
 * Checks that ParsePlatformOptions takes the platform's own options out of the argument list, sets
 * the matching flags and hands the other words back joined by spaces. The help text is tested in
 * two directions: a fixed list of names must appear in it, and each name that ListedOptions reads
 * back from it must be accepted by the parser.
 */
#include "platform/PlatformConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The option names --help lists, in its order ("--data" from "--data=DIR", both of "--help, -h").
std::vector<std::string> ListedOptions() {
    std::vector<std::string> names;
    std::istringstream help(PlatformOptionsHelp());
    for (std::string line; std::getline(help, line);) {
        // Option lines start with exactly two spaces and a dash; headings and wrapped description
        // text do not and give no name.
        if (line.rfind("  -", 0) != 0) continue;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            // Names come first on the line, so the first word without a dash ends them and a dash
            // later in the description is not taken for an option.
            if (word[0] != '-') break;
            if (word.back() == ',') word.pop_back();
            names.push_back(word.substr(0, word.find('=')));
        }
    }
    return names;
}

}  // namespace

TEST(PlatformConfig, HelpAndVersionAreTakenAndTheGameWordsStay) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        bool version;
        const char* gameLine;
    };
    const Case cases[] = {
        {{"--help"}, true, false, ""},
        {{"-h", "NOSOUND"}, true, false, "NOSOUND"},
        {{"ENGLISH", "--version"}, false, true, "ENGLISH"},
        {{"--help", "--version"}, true, true, ""},
        {{"--helpful", "-hh"}, false, false, "--helpful -hh"},
    };
    for (const Case& c : cases) {
        // A fresh config for each row, or a flag set by an earlier row would still be set here.
        PlatformConfig config;
        EXPECT_EQ(ParsePlatformOptions(c.args, config), c.gameLine);
        EXPECT_EQ(config.showHelp, c.help) << c.gameLine;
        EXPECT_EQ(config.showVersion, c.version) << c.gameLine;
    }
}

TEST(PlatformConfig, HelpListsEveryOptionThePlatformTakesAndNoOther) {
    const std::vector<std::string> listed = ListedOptions();
    // A new option has to be added to this list as well, since the loop below sees just what the
    // help text prints.
    for (const char* name : {"--data", "--user", "--media", "--cd-audio", "--input-script", "--dump-frames", "--scale",
                             "--pixel-format", "--desktop", "--audio", "--windowed", "--headless", "--keep-active",
                             "--no-cpuinfo", "--help", "-h", "--version"}) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name << " is not in --help";
    }
    // Each listed option is taken from the command line, with a value where it shows one.
    const std::string help = PlatformOptionsHelp();
    for (const std::string& name : listed) {
        const bool takesValue = help.find("  " + name + "=") != std::string::npos;
        PlatformConfig config;
        // An option the parser does not know stays in the result, which would then be "--name
        // WORD" instead of "WORD".
        const std::vector<std::string> args =
            takesValue ? std::vector<std::string>{name + "=1", "WORD"} : std::vector<std::string>{name, "WORD"};
        EXPECT_EQ(ParsePlatformOptions(args, config), "WORD") << name;
    }
    // Every line fits a terminal.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
}
