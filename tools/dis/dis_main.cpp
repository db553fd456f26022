// quenrix-dis IMAGE [-o SOURCE] [--base ADDR] [--range FROM-TO] [-s SYMBOLS]...
//               [--data FROM-TO]... [--no-header]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/asm/asm.h"
#include "tools/dis/dis.h"

namespace {

// Turns the command line into one DisJob, hands it to dis_listing and writes the returned text to
// standard output or to a file. Options that take a value are rows of kOptions, whose handlers
// fill one DisArgs; main then reads the image, settles the range and loads the names. The order
// matters: the default range needs the image's size, and dis_listing relies on the range check
// made here when it indexes the image.
const char kUsage[] =
    "usage: quenrix-dis IMAGE [-o SOURCE] [--base ADDR] [--range FROM-TO] [-s SYMBOLS]...\n"
    "                   [--data FROM-TO]... [--no-header]\n";

int usage_error(const std::string &message) {
    std::fprintf(stderr, "%s", kUsage);
    std::fprintf(stderr, "quenrix-dis: %s\n", message.c_str());
    return 1;
}

// A refused text leaves out as it was; an accepted value lies in 0 to $FFFF, so the cast loses
// nothing.
bool address(const std::string &text, uint32_t &out) {
    int64_t v;
    if (!asm_parse_number(text, v) || v < 0 || v > 0xFFFF) return false;
    out = uint32_t(v);
    return true;
}

// FROM-TO, both included.
bool range(const std::string &text, DisRange &out) {
    size_t dash = text.find('-');
    // The chain stops at the first bad half, so out.from may already be set when the result is
    // false.
    return dash != std::string::npos && address(text.substr(0, dash), out.from) &&
           address(text.substr(dash + 1), out.to) && out.from <= out.to;
}

struct DisArgs {
    DisJob job;
    std::string image_path, output;
    std::vector<std::string> symbol_files;
    bool have_range = false;
};

// Each takes the option's value; false means it is not a good one.
bool set_output(const std::string &v, DisArgs &a) { return a.output = v, true; }
bool add_symbols(const std::string &v, DisArgs &a) { return a.symbol_files.push_back(v), true; }
bool set_base(const std::string &v, DisArgs &a) { return address(v, a.job.base); }
// have_range keeps main from replacing this range with the whole image.
bool set_range(const std::string &v, DisArgs &a) { return a.have_range = true, range(v, a.job.range); }
bool add_data(const std::string &v, DisArgs &a) {
    DisRange r;
    if (!range(v, r)) return false;
    a.job.data.push_back(r);
    return true;
}

// main calls apply with the argument after the option, so a new option with a value needs a
// handler, a row here and its place in kUsage.
struct DisOption {
    const char *name;
    bool (*apply)(const std::string &value, DisArgs &args);
    const char *wrong;  // the message when the value is missing or bad
};

const DisOption kOptions[] = {
    {"-o", set_output, "-o needs a file name"},
    {"-s", add_symbols, "-s needs a symbol file"},
    {"--base", set_base, "bad --base value"},
    {"--range", set_range, "bad --range, not FROM-TO"},
    {"--data", add_data, "bad --data, not FROM-TO"},
};

}  // namespace

int main(int argc, char **argv) {
    DisArgs args;
    DisJob &job = args.job;
    job.base = 0;
    job.find_header = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const DisOption *option = nullptr;
        for (const DisOption &o : kOptions)
            if (arg == o.name) option = &o;
        if (option) {
            // The test for a next argument comes first, so apply is not called past the end of
            // argv. A value is taken even when it starts with a dash.
            if (i + 1 >= argc || !option->apply(argv[i + 1], args)) return usage_error(option->wrong);
            i++;
        } else if (arg == "--no-header") {
            job.find_header = false;
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage_error("unknown option " + arg);
        } else if (args.image_path.empty()) {
            args.image_path = arg;
        } else {
            return usage_error("more than one image");
        }
    }
    const std::string &image_path = args.image_path, &output = args.output;
    if (image_path.empty()) return usage_error("no image");

    std::ifstream in(image_path, std::ios::binary);
    if (!in) return usage_error("can't read " + image_path);
    job.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return usage_error("can't read " + image_path);
    if (job.image.empty()) return usage_error(image_path + " is empty");
    // The image may reach the top exactly: base $F000 with 0x1000 bytes gives 0x10000 and passes,
    // one byte more is refused.
    if (job.base + job.image.size() > 0x10000) return usage_error(image_path + " goes beyond $FFFF at this --base");
    const uint32_t last = job.base + uint32_t(job.image.size()) - 1;
    if (!args.have_range) job.range = {job.base, last};
    if (job.range.from < job.base || job.range.to > last) return usage_error("--range lies outside the image");
    for (const std::string &path : args.symbol_files) {
        std::string error;
        if (!dis_load_symbols(job.names, path, error)) return usage_error(error);
    }
    // These come after the symbol files because adding a name does not replace one already there,
    // so the user's names win.
    dis_add_console_names(job.names);
    job.source_name = image_path;

    std::string text = dis_listing(job);
    if (output.empty()) {
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered, so the test below also sees an error from that
    // last write.
    out.close();
    if (!out) {
        std::fprintf(stderr, "quenrix-dis: can't write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
