// The fixture of the quenrix-headless tests: the real binary run in a folder of
// its own, its status, standard output and standard error kept.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct RunResult {
    int status;
    std::string out, err;
};

inline std::string slurp(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Headless : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        char tmpl[] = "/tmp/quenrix-headless-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path file(const char *name) const { return dir / name; }

    // With input, standard input reads it from a file, as a pipe would feed it.
    RunResult run(const std::string &args, const std::string *input = nullptr) const {
        std::string in = "/dev/null";
        if (input) {
            in = file("stdin").string();
            std::ofstream(in, std::ios::binary) << *input;
        }
        std::string cmd = std::string(HEADLESS_BIN) + " " + args + " >" + file("stdout").string() + " 2>" +
                          file("stderr").string() + " <" + in;
        int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(file("stdout")), slurp(file("stderr"))};
    }

    // The probe cartridge on the stand-in ROM, with more arguments.
    RunResult run_probe(const std::string &args) const {
        return run(std::string("-b ") + DIRECT_BOOT_BIN + " " + PROBE_BIN + " " + args);
    }
};

inline std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

