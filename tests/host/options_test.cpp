/*
 * Checks the command-line parser by running host_parse_options on tables of argument lists and
 * comparing either the settings it fills in or the way it ends. Argv turns each list into an argc
 * and argv as main would receive them, and run_to_quit catches the HostQuit thrown by the
 * host_quit stub, so a command line that ends the program becomes an Outcome with a status and the
 * stderr text. One table holds lines that must parse, another those that must quit; smaller tests
 * cover pointer identity, host_next_arg, --glow and the answers on standard output.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/options.h"
#include "quit_stub.h"

namespace {

// An argument vector that lives for the test, program name first.
struct Argv {
    // Must be complete before ptrs is filled and stay unchanged afterwards: growing or editing it
    // could move the characters the pointers refer to.
    std::vector<std::string> strings;
    // One pointer per string plus a closing null, so argv()[argc()] is null, as the language
    // promises main.
    std::vector<char *> ptrs;
    explicit Argv(std::vector<std::string> args) : strings(std::move(args)) {
        // Goes in before the pointers are taken, because inserting shifts the strings. For {"-x",
        // "400"} argv becomes quenrix, -x, 400, null and argc is 3.
        strings.insert(strings.begin(), "quenrix");
        for (std::string &s : strings) ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
    }
    // Counted from strings, since ptrs is one longer because of its null.
    int argc() const { return int(strings.size()); }
    char **argv() { return ptrs.data(); }
};

// Compared byte for byte, both alone and as the start of each error's output, so a change of
// wording or spacing in the program's usage text has to be made here too.
const char *const kUsage =
    "Usage: quenrix [options] [file]\n"
    "Options:\n"
    "  -b <file>         Load BIOS image from file\n"
    "                    If the -b parameter is omitted,\n"
    "                    a built-in BIOS image will be used.\n"
    "  -h                Display this help\n"
    "  -l <#>            Set line width (default is 1)\n"
    "  -o <file>         Load overlay from file\n"
    "  -t <#>            Overlay transparency (0.0 to 1.0, default is 0.5)\n"
    "  -v <######>       Vector color (hex, 6 digits, default is ffffff)\n"
    "  -x <xsize>        Window x size (default is 330)\n"
    "  -y <ysize>        Window y size (default is 410)\n";

// Turns a path into text so that EXPECT_EQ compares contents instead of addresses. The quotes keep
// a missing path, shown as null, apart from a file that is really called null.
std::string show(const char *s) { return s ? std::string("\"") + s + "\"" : "null"; }

// One command line with the complete settings expected from it. Rows state the untouched settings
// too, so an option that disturbs another one's value fails.
struct OptionsCase {
    const char *what;
    std::vector<std::string> args;
    const char *cartridge, *bios, *overlay;
    int32_t width, height;
    float line_width, transparency;
    uint8_t r, g, b;
};

const OptionsCase kOptions[] = {
    {"no arguments: every default", {}, nullptr, nullptr, nullptr, 330, 410, 1.0f, 0.5f, 255, 255, 255},
    {"-x alone derives the height", {"-x", "660"}, nullptr, nullptr, nullptr, 660, 820, 1.0f, 0.5f, 255, 255, 255},
    {"-x 400 truncates the derived height", {"-x", "400"}, nullptr, nullptr, nullptr, 400, 496, 1.0f, 0.5f, 255, 255, 255},
    {"-y alone derives the width", {"-y", "500"}, nullptr, nullptr, nullptr, 402, 500, 1.0f, 0.5f, 255, 255, 255},
    {"-y 1 derives a width of 1, not 0", {"-y", "1"}, nullptr, nullptr, nullptr, 1, 1, 1.0f, 0.5f, 255, 255, 255},
    {"-y 2 derives a width of 1", {"-y", "2"}, nullptr, nullptr, nullptr, 1, 2, 1.0f, 0.5f, 255, 255, 255},
    {"-x 1 derives a height of 1", {"-x", "1"}, nullptr, nullptr, nullptr, 1, 1, 1.0f, 0.5f, 255, 255, 255},
    {"-x and -y both: nothing derived", {"-x", "400", "-y", "300"}, nullptr, nullptr, nullptr, 400, 300, 1.0f, 0.5f, 255, 255, 255},
    {"-y before -x: nothing derived", {"-y", "300", "-x", "400"}, nullptr, nullptr, nullptr, 400, 300, 1.0f, 0.5f, 255, 255, 255},
    {"-x twice: the later wins", {"-x", "400", "-x", "660"}, nullptr, nullptr, nullptr, 660, 820, 1.0f, 0.5f, 255, 255, 255},
    {"-x with space and trailing text", {"-x", "  42abc"}, nullptr, nullptr, nullptr, 42, 52, 1.0f, 0.5f, 255, 255, 255},
    {"-x with a plus sign", {"-x", "+33"}, nullptr, nullptr, nullptr, 33, 41, 1.0f, 0.5f, 255, 255, 255},
    {"width whose product passes 2^31 derives the true height", {"-x", "5237765"}, nullptr, nullptr, nullptr, 5237765, 6507526, 1.0f, 0.5f, 255, 255, 255},
    {"width beyond 32 bits saturates, and so does its height", {"-x", "99999999999"}, nullptr, nullptr, nullptr, INT32_MAX, INT32_MAX, 1.0f, 0.5f, 255, 255, 255},
    {"largest width: derived height saturates", {"-x", "2147483647"}, nullptr, nullptr, nullptr, INT32_MAX, INT32_MAX, 1.0f, 0.5f, 255, 255, 255},
    {"height beyond 32 bits saturates, width derived from it", {"-y", "99999999999"}, nullptr, nullptr, nullptr, 1728462447, INT32_MAX, 1.0f, 0.5f, 255, 255, 255},
    {"-l takes a fraction", {"-l", "2.5"}, nullptr, nullptr, nullptr, 330, 410, 2.5f, 0.5f, 255, 255, 255},
    {"-l narrows to float", {"-l", "0.1"}, nullptr, nullptr, nullptr, 330, 410, float(0.1), 0.5f, 255, 255, 255},
    {"-l beyond float's range saturates", {"-l", "1e300"}, nullptr, nullptr, nullptr, 330, 410, FLT_MAX, 0.5f, 255, 255, 255},
    {"-t 0 is allowed", {"-t", "0"}, nullptr, nullptr, nullptr, 330, 410, 1.0f, 0.0f, 255, 255, 255},
    {"-t 1 is allowed", {"-t", "1"}, nullptr, nullptr, nullptr, 330, 410, 1.0f, 1.0f, 255, 255, 255},
    {"-t abc reads as 0", {"-t", "abc"}, nullptr, nullptr, nullptr, 330, 410, 1.0f, 0.0f, 255, 255, 255},
    {"-t checked after narrowing", {"-t", "1.00000001"}, nullptr, nullptr, nullptr, 330, 410, 1.0f, 1.0f, 255, 255, 255},
    {"-v six hex digits", {"-v", "00ff80"}, nullptr, nullptr, nullptr, 330, 410, 1.0f, 0.5f, 0, 255, 128},
    {"-v upper case", {"-v", "A0B1C2"}, nullptr, nullptr, nullptr, 330, 410, 1.0f, 0.5f, 0xA0, 0xB1, 0xC2},
    {"-v 0x prefix counts among the six", {"-v", "0x00ff"}, nullptr, nullptr, nullptr, 330, 410, 1.0f, 0.5f, 0, 0, 255},
    {"-v space and sign count among the six", {"-v", " +0ff0"}, nullptr, nullptr, nullptr, 330, 410, 1.0f, 0.5f, 0, 0x0f, 0xf0},
    {"-v minus sign wraps as strtoul does", {"-v", "-00001"}, nullptr, nullptr, nullptr, 330, 410, 1.0f, 0.5f, 255, 255, 255},
    {"paths point at their arguments", {"-b", "rom.bin", "-o", "pic.png", "cart.bin"}, "cart.bin", "rom.bin", "pic.png", 330, 410, 1.0f, 0.5f, 255, 255, 255},
    {"last cartridge wins", {"game.bin", "-x", "400", "other.bin"}, "other.bin", nullptr, nullptr, 400, 496, 1.0f, 0.5f, 255, 255, 255},
    {"unknown dash-word is a cartridge", {"-q"}, "-q", nullptr, nullptr, 330, 410, 1.0f, 0.5f, 255, 255, 255},
    {"an option's value may look like an option", {"-b", "-x", "-o", "-y"}, nullptr, "-x", "-y", 330, 410, 1.0f, 0.5f, 255, 255, 255},
    {"option names are case-sensitive", {"-X", "400"}, "400", nullptr, nullptr, 330, 410, 1.0f, 0.5f, 255, 255, 255},
};

// The capture has to start before the call, or the text would go to the real stderr and the
// returned string would lack it.
std::string usage_text() {
    testing::internal::CaptureStderr();
    host_print_usage(stderr);
    return testing::internal::GetCapturedStderr();
}

}  // namespace

// Each row gets a fresh Argv and Options, so nothing set by one command line can carry over to the
// next. The rows share the checks below, hence the row's description in the messages.
TEST(Options, CommandLinesGiveTheirSettings) {
    for (const OptionsCase &c : kOptions) {
        Argv a(c.args);
        Options o{};
        // Without the wrapper a quit would leave the test as an exception, and the message would
        // not say which row caused it.
        Outcome out = run_to_quit([&] { host_parse_options(a.argc(), a.argv(), o); });
        // Ends the test here, because settings from a parse that was cut short are not worth
        // comparing.
        ASSERT_FALSE(out.quit) << c.what << ": ended with status " << out.status << "\n" << out.err;
        // A command line that parses must also do so silently.
        EXPECT_EQ(out.err, "") << c.what;
        EXPECT_EQ(show(o.cartridge_path), show(c.cartridge)) << c.what << ": cartridge";
        EXPECT_EQ(show(o.bios_path), show(c.bios)) << c.what << ": bios";
        EXPECT_EQ(show(o.overlay_path), show(c.overlay)) << c.what << ": overlay";
        EXPECT_EQ(o.window_width, c.width) << c.what << ": width";
        EXPECT_EQ(o.window_height, c.height) << c.what << ": height";
        // Exact equality is intended: the expected numbers are floats already, so -l 0.1 has to
        // arrive as float(0.1), with no tolerance.
        EXPECT_EQ(o.line_width, c.line_width) << c.what << ": line width";
        EXPECT_EQ(o.transparency, c.transparency) << c.what << ": transparency";
        EXPECT_EQ(o.vector_color[0], c.r) << c.what << ": red";
        EXPECT_EQ(o.vector_color[1], c.g) << c.what << ": green";
        EXPECT_EQ(o.vector_color[2], c.b) << c.what << ": blue";
    }
}

// Compares addresses, not text: the settings borrow the argv strings, so those must outlive the
// Options. With the program name at 0 and -b at 1, rom.bin is argv()[2] and cart.bin is argv()[3].
TEST(Options, PathsAreTheArgumentStringsThemselves) {
    Argv a({"-b", "rom.bin", "cart.bin"});
    Options o{};
    host_parse_options(a.argc(), a.argv(), o);
    EXPECT_EQ(o.bios_path, a.argv()[2]);
    EXPECT_EQ(o.cartridge_path, a.argv()[3]);
}

// The std::string on the left makes this a comparison of contents, so a single differing space
// fails.
TEST(Options, UsageTextIsTwelveExactLines) { EXPECT_EQ(usage_text(), kUsage); }

// A command line that has to end the program, with the exit status and the text it leaves on
// stderr.
struct ErrorCase {
    const char *what;
    std::vector<std::string> args;
    // 0 where help was asked for, 1 for an error.
    int status;
    const char *message;  // after the usage text; null for help, which prints the usage alone
};

// Help is looked for along the whole line before errors count: -x 0 -h ends with status 0 and no
// message, and so does -h as the value of -b. Otherwise the first error from the left ends the
// parse. Numbers are judged after conversion: 1e-50 becomes 0 as a float, so it is not positive.
// NaN makes ordered comparisons false, so a check written as value <= 0 would let it through.
// -4294967295 cut to 32 bits would be 1, which is why it must saturate to a negative number
// instead.
const ErrorCase kErrors[] = {
    {"-h alone", {"-h"}, 0, nullptr},
    {"-h as the value of -b", {"-b", "-h"}, 0, nullptr},
    {"-h after an error", {"-x", "0", "-h"}, 0, nullptr},
    {"-h after a missing value", {"cart.bin", "-h", "-b"}, 0, nullptr},
    {"-b last", {"-b"}, 1, "\nError : No filename given for -b.\n"},
    {"-l last", {"-l"}, 1, "\nError : No line width given for -l.\n"},
    {"-o last", {"-o"}, 1, "\nError : no filename given for -o.\n"},
    {"-t last", {"-t"}, 1, "\nError : no transparency given for -t.\n"},
    {"-v last", {"-v"}, 1, "\nError : no color given for -v.\n"},
    {"-x last", {"-x"}, 1, "\nError : no window width given for -x.\n"},
    {"-y last", {"-y"}, 1, "\nError : no window height given for -y.\n"},
    {"-l 0", {"-l", "0"}, 1, "\nError : Line width must be positive.\n"},
    {"-l negative", {"-l", "-1"}, 1, "\nError : Line width must be positive.\n"},
    {"-l no number", {"-l", "wide"}, 1, "\nError : Line width must be positive.\n"},
    {"-l too small for a float", {"-l", "1e-50"}, 1, "\nError : Line width must be positive.\n"},
    {"-l nan", {"-l", "nan"}, 1, "\nError : Line width must be positive.\n"},
    {"-t above 1", {"-t", "1.01"}, 1, "\nError : overlay transparency must be in the range [0.0,1.0].\n"},
    {"-t below 0", {"-t", "-0.1"}, 1, "\nError : overlay transparency must be in the range [0.0,1.0].\n"},
    {"-t nan", {"-t", "nan"}, 1, "\nError : overlay transparency must be in the range [0.0,1.0].\n"},
    {"-t far beyond float", {"-t", "1e999"}, 1, "\nError : overlay transparency must be in the range [0.0,1.0].\n"},
    {"-v four digits", {"-v", "ff80"}, 1, "\nError : invalid format for vector color.\n"},
    {"-v seven digits", {"-v", "00ff800"}, 1, "\nError : invalid format for vector color.\n"},
    {"-v not wholly hex", {"-v", "00ff8g"}, 1, "\nError : invalid format for vector color.\n"},
    {"-v empty", {"-v", ""}, 1, "\nError : invalid format for vector color.\n"},
    {"-x 0", {"-x", "0"}, 1, "\nError : window width must be positive.\n"},
    {"-x negative", {"-x", "-5"}, 1, "\nError : window width must be positive.\n"},
    {"-x no number", {"-x", "abc"}, 1, "\nError : window width must be positive.\n"},
    {"-x below 32 bits saturates negative", {"-x", "-99999999999"}, 1, "\nError : window width must be positive.\n"},
    {"-x far below 32 bits does not wrap to positive", {"-x", "-4294967295"}, 1, "\nError : window width must be positive.\n"},
    {"-y 0", {"-y", "0"}, 1, "\nError : window height must be positive.\n"},
    {"-y negative", {"-y", "-1"}, 1, "\nError : window height must be positive.\n"},
    {"first error wins", {"-x", "0", "-y", "0"}, 1, "\nError : window width must be positive.\n"},
    {"later arguments are not looked at", {"-x", "-5", "-b"}, 1, "\nError : window width must be positive.\n"},
};

TEST(Options, ErrorsAndHelpEndWithUsageMessageAndStatus) {
    for (const ErrorCase &c : kErrors) {
        Argv a(c.args);
        Options o{};
        Outcome out = run_to_quit([&] { host_parse_options(a.argc(), a.argv(), o); });
        // Has to come before the status check: an Outcome that did not quit also holds status 0
        // and would look like a successful -h.
        ASSERT_TRUE(out.quit) << c.what << ": returned instead of ending";
        EXPECT_EQ(out.status, c.status) << c.what << ": status";
        // Full equality also proves that the usage text precedes the message and that only one
        // message is printed.
        EXPECT_EQ(out.err, std::string(kUsage) + (c.message ? c.message : "")) << c.what << ": stderr";
    }
}

// The search for -h begins at argv[0], so a program that is itself called -h prints the help
// without further arguments.
TEST(Options, HelpCountsTheProgramNameToo) {
    char name[] = "-h";
    // Built by hand because Argv would put quenrix in front.
    char *argv[] = {name, nullptr};
    Options o{};
    Outcome out = run_to_quit([&] { host_parse_options(1, argv, o); });
    EXPECT_TRUE(out.quit);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.err, kUsage);
}

// host_next_arg returns the argument at index and moves index on by one; once index equals argc it
// returns null and leaves index alone. Here argc is 2, so index goes 1, 2, 2.
TEST(Options, NextArgStopsAtTheCount) {
    Argv a({"one"});
    int index = 1;
    EXPECT_STREQ(host_next_arg(index, a.argc(), a.argv()), "one");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(host_next_arg(index, a.argc(), a.argv()), nullptr);
    EXPECT_EQ(index, 2) << "index must stay put at the end";
}

// --glow is a flag without a value: where cart.bin follows it, that word remains the cartridge.
TEST(Options, GlowIsOffUnlessAsked) {
    struct Case {
        const char *what;
        std::vector<std::string> args;
        bool glow;
        const char *cartridge;
    };
    // After -b, --glow is used up as the file name and sets nothing, unlike -h in the same place,
    // which still prints the help.
    const Case cases[] = {
        {"no arguments", {}, false, nullptr},
        {"--glow", {"--glow"}, true, nullptr},
        {"--glow among others", {"-x", "400", "--glow", "cart.bin"}, true, "cart.bin"},
        {"--glow as the value of -b is a file name", {"-b", "--glow"}, false, nullptr},
        {"-glow is a cartridge name", {"-glow"}, false, "-glow"},
    };
    for (const Case &c : cases) {
        Argv a(c.args);
        Options o{};
        Outcome out = run_to_quit([&] { host_parse_options(a.argc(), a.argv(), o); });
        ASSERT_FALSE(out.quit) << c.what;
        EXPECT_EQ(o.glow, c.glow) << c.what;
        EXPECT_EQ(show(o.cartridge_path), show(c.cartridge)) << c.what << ": cartridge";
    }
}

// --help and --version answer on standard output and end with status 0, wherever
// they stand, as -h does on standard error.
TEST(Options, HelpAndVersionGoToStandardOutput) {
    struct Case {
        const char *what;
        std::vector<std::string> args;
        // Both streams are compared in full, so text sent to the wrong one is noticed on either
        // side.
        std::string out, err;
    };
    // Taken from the macro, so a new version number needs no change here.
    const std::string version = std::string(QUENRIX_VERSION) + "\n";
    // These requests are answered before errors or option values matter, and the leftmost one
    // decides: --version --help prints just the version, while -h --help writes just to standard
    // error.
    const Case cases[] = {
        {"--help", {"--help"}, kUsage, ""},
        {"--version", {"--version"}, version, ""},
        {"--help after an error", {"-x", "0", "--help"}, kUsage, ""},
        {"--version as the value of -o", {"-o", "--version"}, version, ""},
        {"--version before --help: the first one answers", {"--version", "--help"}, version, ""},
        {"-h before --help still goes to standard error", {"-h", "--help"}, "", kUsage},
    };
    for (const Case &c : cases) {
        Argv a(c.args);
        Options o{};
        // run_to_quit captures stderr alone, so stdout is captured around it. The exception is
        // caught inside run_to_quit, which is why the matching GetCapturedStdout is reached even
        // when the parser quits.
        testing::internal::CaptureStdout();
        Outcome out = run_to_quit([&] { host_parse_options(a.argc(), a.argv(), o); });
        std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(out.quit) << c.what << ": returned instead of ending";
        EXPECT_EQ(out.status, 0) << c.what;
        EXPECT_EQ(printed, c.out) << c.what << ": stdout";
        EXPECT_EQ(out.err, c.err) << c.what << ": stderr";
    }
}
