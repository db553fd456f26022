// quenrix-asm SOURCE -o BIN [--base ADDR] [--size BYTES] [--fill BYTE] [-i] [-I DIR]...
//             [-l LISTING] [-s SYMBOLS] [--cpp FILE --name ARRAY] [--depfile FILE]
//
// Every output goes to a temporary name first and is renamed only when all of them
// were written, so a failed run leaves no new or half-written file behind. A symbolic
// link is followed, so the file it names is replaced and the link kept; a device or a
// FIFO (/dev/stdout) is written directly, after every other output.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/asm/asm.h"

namespace {

const char kUsage[] =
    "usage: quenrix-asm SOURCE -o BIN [--base ADDR] [--size BYTES] [--fill BYTE] [-i] [-I DIR]...\n"
    "                   [-l LISTING] [-s SYMBOLS] [--cpp FILE --name ARRAY] [--depfile FILE]\n";

int usage_error(const std::string &message) {
    std::fprintf(stderr, "%s", kUsage);
    std::fprintf(stderr, "quenrix-asm: %s\n", message.c_str());
    return 1;
}

bool number_option(const std::string &text, int64_t high, uint32_t &out) {
    int64_t v;
    if (!asm_parse_number(text, v) || v < 0 || v > high) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool valid_identifier(const std::string &name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// A make-style dependency line: the image depends on the source, the files it
// INCLUDEs and the files it reads with INCLUDEBIN.
std::string depfile_text(const std::string &output, const std::vector<std::string> &files) {
    auto escaped = [](const std::string &path) {
        std::string e;
        for (char c : path) {
            if (c == ' ' || c == '#' || c == '\\') e += '\\';
            if (c == '$') e += '$';
            e += c;
        }
        return e;
    };
    std::string s = escaped(output) + ":";
    for (const std::string &f : files) s += " " + escaped(f);
    return s + "\n";
}

struct PendingFile {
    std::string path;
    std::string data;
    std::string target;  // path with its symbolic links followed
    std::string temp;    // empty when the target is written directly
};

// The file a path names once every symbolic link on it is followed; a link to a
// file that does not exist yet names that file.
std::string follow_links(const std::string &path) {
    namespace fs = std::filesystem;
    fs::path p = path;
    std::error_code ec;
    for (int i = 0; i < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++i) {
        fs::path next = fs::read_symlink(p, ec);
        if (ec) break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

bool write_data(const std::string &path, const std::string &data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    return static_cast<bool>(out);
}

bool write_temp(PendingFile &f) {
    struct stat st;
    if (stat(f.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        f.target = f.path;
        return true;
    }
    f.target = follow_links(f.path);
    f.temp = f.target + ".tmp." + std::to_string(getpid());
    return write_data(f.temp, f.data);
}

}  // namespace

int main(int argc, char **argv) {
    std::string source, output, listing, symbols, cpp, name, depfile;
    AsmOptions options;
    bool have_base = false, have_size = false;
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
        } else if (arg == "-l") {
            if (!value(listing)) return usage_error("-l needs a file name");
        } else if (arg == "-s") {
            if (!value(symbols)) return usage_error("-s needs a file name");
        } else if (arg == "--cpp") {
            if (!value(cpp)) return usage_error("--cpp needs a file name");
        } else if (arg == "--name") {
            if (!value(name)) return usage_error("--name needs an array name");
        } else if (arg == "--depfile") {
            if (!value(depfile)) return usage_error("--depfile needs a file name");
        } else if (arg == "-i") {
            options.fold_case = true;
        } else if (arg == "-I") {
            if (!value(v)) return usage_error("-I needs a folder");
            options.include_dirs.push_back(v);
        } else if (arg == "--base") {
            if (!value(v) || !number_option(v, 0xFFFF, options.base)) return usage_error("bad --base value");
            have_base = true;
        } else if (arg == "--size") {
            if (!value(v) || !number_option(v, 0x10000, options.size) || options.size == 0)
                return usage_error("bad --size value");
            have_size = true;
        } else if (arg == "--fill") {
            uint32_t fill;
            if (!value(v) || !number_option(v, 0xFF, fill)) return usage_error("bad --fill value");
            options.fill = static_cast<uint8_t>(fill);
        } else if (arg == "-h" || arg == "--help") {
            std::fprintf(stdout, "%s", kUsage);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage_error("unknown option " + arg);
        } else if (source.empty()) {
            source = arg;
        } else {
            return usage_error("more than one source file");
        }
    }
    if (source.empty()) return usage_error("no source file");
    if (output.empty()) return usage_error("no output file (-o)");
    // Without --size the image runs from --base (or the lowest ORG) to the last byte written.
    if (!have_size) options.base_from_org = !have_base;
    if (options.base + options.size > 0x10000) return usage_error("the image goes beyond $FFFF");
    if (cpp.empty() != name.empty()) return usage_error("--cpp and --name go together");
    if (!name.empty() && !valid_identifier(name)) return usage_error("bad array name " + name);

    AsmResult result = asm_assemble_file(source, options);
    if (!result.errors.empty()) {
        for (const std::string &e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }

    std::vector<PendingFile> files;
    files.push_back({output, std::string(result.image.begin(), result.image.end()), "", ""});
    if (!listing.empty()) files.push_back({listing, result.listing, "", ""});
    if (!symbols.empty()) files.push_back({symbols, result.symbols, "", ""});
    if (!cpp.empty()) files.push_back({cpp, asm_cpp_source(result.image, name, source), "", ""});
    if (!depfile.empty()) files.push_back({depfile, depfile_text(output, result.files), "", ""});
    for (PendingFile &f : files) {
        if (!write_temp(f)) {
            std::fprintf(stderr, "quenrix-asm: cannot write %s\n", f.path.c_str());
            for (PendingFile &g : files)
                if (!g.temp.empty()) std::remove(g.temp.c_str());
            return 1;
        }
    }
    for (PendingFile &f : files) {
        if (!f.temp.empty() && std::rename(f.temp.c_str(), f.target.c_str()) != 0) {
            std::fprintf(stderr, "quenrix-asm: cannot write %s\n", f.path.c_str());
            for (PendingFile &g : files)
                if (!g.temp.empty()) std::remove(g.temp.c_str());
            return 1;
        }
    }
    for (PendingFile &f : files) {
        if (f.temp.empty() && !write_data(f.target, f.data)) {
            std::fprintf(stderr, "quenrix-asm: cannot write %s\n", f.path.c_str());
            return 1;
        }
    }
    return 0;
}
