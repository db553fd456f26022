// quenrix-headless run as a user runs it: 300 frames in one go against 150 frames,
// a state file, and a new process that loads it and runs the other 150. Both end
// with the same dump, the same state and the same sound, byte for byte, on the
// built-in system ROM and on every shared cartridge, with controller inputs held
// across the cut. Bad state files are refused by the same command line with one
// line and status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Cut : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        char tmpl[] = "/tmp/quenrix-state-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path file(const std::string &name) const { return dir / name; }

    // Status of quenrix-headless with args; its standard error in the file "stderr".
    int run(const std::string &args) const {
        const std::string cmd = std::string(HEADLESS_BIN) + " " + args + " >/dev/null 2>" + file("stderr").string() +
                                " </dev/null";
        const int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

constexpr size_t WAV_HEADER = 44;

struct Program {
    std::string name, cartridge;  // no cartridge: the built-in ROM's main screen
};

// Holds that start before the cut, span it, and start after it.
const char *HOLDS = "--hold 1@20-40 --hold right@100-170 --hold 2@140-160 --hold up@151-151 --hold 4@200-260 "
                    "--hold left@230-290 --hold 3@290-299 --hold down@120-125";

std::vector<Program> programs() {
    std::vector<Program> list{{"built-in ROM", ""}};
    if (fs::is_directory(SHARED_CARTS))
        for (const auto &entry : fs::directory_iterator(SHARED_CARTS))
            if (entry.path().extension() == ".bin") list.push_back({entry.path().filename(), entry.path()});
    return list;
}

}  // namespace

TEST_F(Cut, AStateFileCutsARunWithoutChangingIt) {
    const std::vector<Program> list = programs();
    if (list.size() == 1) std::printf("note: %s not found, only the built-in ROM is run\n", SHARED_CARTS);
    for (const Program &p : list) {
        const std::string base = p.cartridge + " " + HOLDS;
        ASSERT_EQ(run(base + " --frames 300 --dump " + file("whole.dump").string() + " --save-state " +
                      file("whole.state").string() + " --wav " + file("whole.wav").string()),
                  0)
            << p.name << ": " << slurp(file("stderr"));
        ASSERT_EQ(run(base + " --frames 150 --save-state " + file("cut.state").string()), 0) << p.name;
        ASSERT_EQ(run(base + " --load-state " + file("cut.state").string() + " --frames 150 --dump " +
                      file("cut.dump").string() + " --save-state " + file("end.state").string() + " --wav " +
                      file("cut.wav").string()),
                  0)
            << p.name << ": " << slurp(file("stderr"));
        const std::string whole = slurp(file("whole.dump"));
        EXPECT_NE(whole.find("frames 300\n"), std::string::npos) << p.name;
        EXPECT_EQ(slurp(file("cut.dump")), whole) << p.name;
        EXPECT_EQ(slurp(file("end.state")), slurp(file("whole.state"))) << p.name;
        // The sound of the second half: the end of the whole run's, sample for sample.
        const std::string whole_wav = slurp(file("whole.wav")).substr(WAV_HEADER);
        const std::string cut_wav = slurp(file("cut.wav")).substr(WAV_HEADER);
        ASSERT_GT(cut_wav.size(), whole_wav.size() / 3) << p.name;
        EXPECT_TRUE(whole_wav.ends_with(cut_wav)) << p.name << ": the sound after the cut differs";
    }
}

struct BadFile {
    const char *what;
    std::string contents;  // written to the state file; "-" for no file at all
    std::string message;
};

TEST_F(Cut, BadStateFilesEndTheRunWithOneLine) {
    ASSERT_EQ(run("--frames 10 --save-state " + file("good.state").string()), 0);
    const std::string good = slurp(file("good.state"));
    std::string damaged = good;
    damaged[damaged.size() / 2] ^= 0x10;
    const std::string path = file("bad.state").string();
    const BadFile cases[] = {
        {"no such file", "-", "can't load state " + path + ": No such file or directory"},
        {"cut short", good.substr(0, 100), "can't load state " + path + ": the state file is cut short"},
        {"damaged", damaged, "can't load state " + path + ": the state file is damaged"},
        {"an image", "\x89PNG\r\n\x1a\n and more", "can't load state " + path + ": not a quenrix state file"},
    };
    for (const BadFile &c : cases) {
        fs::remove(path);
        if (c.contents != "-") std::ofstream(path, std::ios::binary) << c.contents;
        EXPECT_EQ(run("--load-state " + path + " --dump " + file("dump").string()), 1) << c.what;
        const std::string err = slurp(file("stderr"));
        EXPECT_EQ(err.substr(0, err.find('\n')), "quenrix-headless: " + c.message) << c.what;
        EXPECT_FALSE(fs::exists(file("dump"))) << c.what << ": wrote a dump";
    }
    // Made with the built-in ROM, loaded with a cartridge.
    const std::string other = file("other.bin").string();
    std::ofstream(other, std::ios::binary) << std::string(16, '\x12');
    EXPECT_EQ(run(other + " --load-state " + file("good.state").string()), 1);
    const std::string err = slurp(file("stderr"));
    EXPECT_EQ(err.substr(0, err.find('\n')), "quenrix-headless: can't load state " + file("good.state").string() +
                                                 ": the state was saved with another cartridge");
}
