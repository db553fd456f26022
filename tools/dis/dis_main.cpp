// quenrix-dis IMAGE [-o SOURCE] [--base ADDR] [--range FROM-TO] [-s SYMBOLS]...
//               [--data FROM-TO]... [--no-header]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/asm/asm.h"
#include "tools/dis/dis.h"

namespace {

const char kUsage[] =
    "usage: quenrix-dis IMAGE [-o SOURCE] [--base ADDR] [--range FROM-TO] [-s SYMBOLS]...\n"
    "                   [--data FROM-TO]... [--no-header]\n";

int usage_error(const std::string &message) {
    std::fprintf(stderr, "%s", kUsage);
    std::fprintf(stderr, "quenrix-dis: %s\n", message.c_str());
    return 1;
}

bool address(const std::string &text, uint32_t &out) {
    int64_t v;
    if (!asm_parse_number(text, v) || v < 0 || v > 0xFFFF) return false;
    out = uint32_t(v);
    return true;
}

// FROM-TO, both included.
bool range(const std::string &text, DisRange &out) {
    size_t dash = text.find('-');
    return dash != std::string::npos && address(text.substr(0, dash), out.from) &&
           address(text.substr(dash + 1), out.to) && out.from <= out.to;
}

}  // namespace

int main(int argc, char **argv) {
    DisJob job;
    job.base = 0;
    job.find_header = true;
    std::string image_path, output;
    std::vector<std::string> symbol_files;
    bool have_range = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string &into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "-o") {
            if (!value(output)) return usage_error("-o needs a file name");
        } else if (arg == "-s") {
            if (!value(v)) return usage_error("-s needs a symbol file");
            symbol_files.push_back(v);
        } else if (arg == "--base") {
            if (!value(v) || !address(v, job.base)) return usage_error("bad --base value");
        } else if (arg == "--range") {
            if (!value(v) || !range(v, job.range)) return usage_error("bad --range, not FROM-TO: " + v);
            have_range = true;
        } else if (arg == "--data") {
            DisRange r;
            if (!value(v) || !range(v, r)) return usage_error("bad --data, not FROM-TO: " + v);
            job.data.push_back(r);
        } else if (arg == "--no-header") {
            job.find_header = false;
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage_error("unknown option " + arg);
        } else if (image_path.empty()) {
            image_path = arg;
        } else {
            return usage_error("more than one image");
        }
    }
    if (image_path.empty()) return usage_error("no image");

    std::ifstream in(image_path, std::ios::binary);
    if (!in) return usage_error("can't read " + image_path);
    job.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return usage_error("can't read " + image_path);
    if (job.image.empty()) return usage_error(image_path + " is empty");
    if (job.base + job.image.size() > 0x10000) return usage_error(image_path + " goes beyond $FFFF at this --base");
    const uint32_t last = job.base + uint32_t(job.image.size()) - 1;
    if (!have_range) job.range = {job.base, last};
    if (job.range.from < job.base || job.range.to > last) return usage_error("--range lies outside the image");
    for (const std::string &path : symbol_files) {
        std::string error;
        if (!dis_load_symbols(job.names, path, error)) return usage_error(error);
    }
    dis_add_console_names(job.names);
    job.source_name = image_path;

    std::string text = dis_listing(job);
    if (output.empty()) {
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "quenrix-dis: can't write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
